// Generic instantiation: structural hashing and equality of types, argument lists and contexts, type
// inflation, the interned generic class records and their class records, and inflated methods.
//
// Rules kept: inflated methods carry the instance as declaring class and inflated return and parameter types; a
// generic type or method declaring context entries gets its runtime generic context inflated with the instance
// (`rgctxData`; a method's record is 88 bytes and keeps its definition pointer); a wrong index or kind stops the
// process with a message; a count of 0 or less gives no context.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "libzentu/os/Sync.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/ClassInternal.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/MetadataCache.h"

namespace zentu::vm
{
namespace
{

// Multiplier of the hash steps below. The arithmetic is unsigned 64-bit, so the products of a long
// argument list wrap modulo 2^64, which is well defined.
constexpr uint64_t M = 486187739u;

// Key of the generic class cache. The argument list is held as a plain pointer, so it must outlive
// the entry and must not change while the entry is in the map.
struct GenericClassKey
{
    int32_t typeDefinitionIndex;
    const ZentuGenericInst* classInst;
};
struct GenericClassKeyHash
{
    // Wraps the list in a context without method arguments so that ZentuGenericContextHash can be
    // reused, then mixes in the definition index to spread different definitions over the same
    // arguments.
    size_t operator()(const GenericClassKey& k) const
    {
        const ZentuGenericContext context{k.classInst, nullptr};
        return ZentuGenericContextHash(&context) +
               static_cast<uint64_t>(static_cast<int64_t>(k.typeDefinitionIndex)) * M;
    }
};
struct GenericClassKeyEquals
{
    // Lists are compared by structure rather than by address, so a list that was built separately
    // still finds the record of an equal one.
    bool operator()(const GenericClassKey& a, const GenericClassKey& b) const
    {
        return a.typeDefinitionIndex == b.typeDefinitionIndex && ZentuGenericInstEquals(a.classInst, b.classInst);
    }
};
struct GenericMethodKeyHash
{
    size_t operator()(const ZentuGenericMethod* m) const
    {
        // A definition without a metadata record hashes as token 0. Definitions that share a token
        // merely collide, because GenericMethodKeyEquals compares the definition pointers.
        const uint32_t token = m->methodDefinition->methodDefinition
                                   ? static_cast<uint32_t>(m->methodDefinition->methodDefinition->token)
                                   : 0;
        return ZentuGenericContextHash(&m->context) + static_cast<uint64_t>(token) * M;
    }
};
struct GenericMethodKeyEquals
{
    // Two separately allocated generic method records with the same definition and equal contexts
    // count as one key, and so share one inflated method.
    bool operator()(const ZentuGenericMethod* a, const ZentuGenericMethod* b) const
    {
        return a->methodDefinition == b->methodDefinition && ZentuGenericContextEquals(&a->context, &b->context);
    }
};

// Caches shared by the whole process, under two locks. When both are needed the class lock is
// taken first: ZentuGenericMethodGetMethod holds it while it reaches ZentuGenericClassGet, so the
// reverse order elsewhere could deadlock.
struct Globals
{
    // The generic class lock: guards the generic class cache only.
    os::FastMutex genericClassLock;
    std::unordered_map<GenericClassKey, ZentuGenericClass*, GenericClassKeyHash, GenericClassKeyEquals> genericClasses;
    // The registration whose instances were last added, compared by address in
    // SeedFromRegistration.
    const MetadataRegistration* seeded = nullptr;
    // Guarded by the class lock.
    std::unordered_map<const ZentuGenericMethod*, ZentuMethod*, GenericMethodKeyHash, GenericMethodKeyEquals>
        inflatedMethods;
};

Globals& G()
{
    // Allocated once and never destroyed, so the caches stay usable while other static objects are
    // torn down at exit. Initialisation of a function-local static is thread-safe.
    static auto* globals = new Globals();
    return *globals;
}

// The registration's instances join the cache the first time it is used after a registration.
void SeedFromRegistration(Globals& g)
{
    // Runs with genericClassLock held, before the lookup in ZentuGenericClassGet. An instance the
    // registration already has is therefore found there instead of getting a second record.
    const MetadataRegistration* registration = ZentuMetadataGetMetadataRegistration();
    if (!registration || registration == g.seeded)
        return;
    g.seeded = registration;
    for (uint32_t i = 0; i < registration->genericClassesCount; ++i)
        ZentuGenericClassCacheAdd(registration->genericClasses[i]);
}

// The copy is shallow: its data still points to what the original refers to, until the caller
// replaces it. Types are shared between users, so inflation changes copies and not the source
// record.
ZentuType* NewType(const ZentuType* original)
{
    auto* type = static_cast<ZentuType*>(ZentuMetadataGenericClassCalloc(sizeof(ZentuType)));
    *type = *original;
    return type;
}

// Turns a metadata-wide parameter index into the position within its own container. With a
// container that starts at 40, index 41 gives 1. Without a parameter or container the result is
// -1, which ZentuInflateType takes as "leave the type alone".
int32_t ParameterNumber(int32_t genericParameterIndex)
{
    const ZentuGenericParameter* parameter = ZentuMetadataGetGenericParameter(genericParameterIndex);
    const ZentuGenericContainer* container =
        parameter ? ZentuMetadataGetGenericContainer(parameter->ownerIndex) : nullptr;
    return container ? genericParameterIndex - container->genericParameterStart : -1;
}

// Text of the exception that ZentuGenericClassGetClass raises when the definition index is -1 or
// leads to no class.
const char* kTooDeep = "ZENTU encountered a managed type which it cannot convert ahead-of-time. The type uses generic "
                       "or array types which are "
                       "nested beyond the maximum depth which can be converted.";

} // namespace

// Must agree with ZentuTypeEquals: types that are equal there have to hash alike here. Attribute
// bits other than by-reference are left out because equality ignores them too.
size_t ZentuTypeHash(const ZentuType* type)
{
    const uint8_t kind = ZentuTypeGetKind(type);
    // By-reference adds 1 to the kind's multiple of M, so T and T& start from different values.
    const uint64_t base = static_cast<uint64_t>(kind) * M + (ZentuTypeIsByRef(type) ? 1u : 0u);
    switch (kind)
    {
    case kZentuTypePtr:
    case kZentuTypeSzArray:
        return base * M + ZentuTypeHash(type->data.elementType);
    case kZentuTypeValueType:
    case kZentuTypeClass:
        return base * M + static_cast<uint64_t>(static_cast<int64_t>(type->data.typeDefinitionIndex));
    case kZentuTypeGenericInst:
    {
        // The definition index goes in first and then each argument in order, so Pair<int, string>
        // and Pair<string, int> normally differ. An instance without a list hashes by its
        // definition alone.
        const ZentuGenericClass* gc = type->data.genericClass;
        uint64_t h = base * M + static_cast<uint64_t>(static_cast<int64_t>(gc->typeDefinitionIndex));
        if (const ZentuGenericInst* inst = gc->context.classInst)
            for (uint32_t i = 0; i < inst->typeArgc; ++i)
                h = h * M + ZentuTypeHash(inst->typeArgv[i]);
        return h;
    }
    default:
        // Kinds without a case hash by kind and by-reference only. Arrays of different rank, or
        // two different type parameters, thus share a value here and are told apart by
        // ZentuTypeEquals.
        return base;
    }
}

bool ZentuTypeEquals(const ZentuType* a, const ZentuType* b)
{
    // Arrays and pointers are followed by moving both sides to their element types and looping, so
    // the nesting of elements costs no stack. Recursion happens only through the arguments of
    // generic instances.
    for (;;)
    {
        const uint8_t kind = ZentuTypeGetKind(a);
        if (kind != ZentuTypeGetKind(b) || ZentuTypeIsByRef(a) != ZentuTypeIsByRef(b))
            return false;
        // These kinds carry nothing beyond kind and by-reference, both already matched above.
        if ((kind >= kZentuTypeVoid && kind <= kZentuTypeString) || kind == kZentuTypeTypedByRef ||
            kind == kZentuTypeI || kind == kZentuTypeU || kind == kZentuTypeObject)
            return true;
        switch (kind)
        {
        case kZentuTypeValueType:
        case kZentuTypeClass:
        case kZentuTypeVar:
        case kZentuTypeMVar:
            return a->data.typeDefinitionIndex == b->data.typeDefinitionIndex;
        case kZentuTypeArray:
            // Rank is checked before the descent, since int[,] and int[,,] have the same element
            // type.
            if (a->data.arrayShape->rank != b->data.arrayShape->rank)
                return false;
            a = a->data.arrayShape->elementType;
            b = b->data.arrayShape->elementType;
            continue;
        case kZentuTypePtr:
        case kZentuTypeSzArray:
            a = a->data.elementType;
            b = b->data.elementType;
            continue;
        case kZentuTypeGenericInst:
        {
            const ZentuGenericClass* ga = a->data.genericClass;
            const ZentuGenericClass* gb = b->data.genericClass;
            return ga->typeDefinitionIndex == gb->typeDefinitionIndex &&
                   ZentuGenericInstEquals(ga->context.classInst, gb->context.classInst);
        }
        default:
            // A kind not handled above compares unequal, even against the same record.
            return false;
        }
    }
}

size_t ZentuGenericInstHash(const ZentuGenericInst* inst)
{
    if (!inst)
        return 0;
    // Starting from the count separates lists of different length. For two arguments the result is
    // (2 * M + h0) * M + h1, so their order matters.
    uint64_t h = inst->typeArgc;
    for (uint32_t i = 0; i < inst->typeArgc; ++i)
        h = h * M + ZentuTypeHash(inst->typeArgv[i]);
    return h;
}

bool ZentuGenericInstEquals(const ZentuGenericInst* a, const ZentuGenericInst* b)
{
    // A missing list equals only another missing list; it is not the same as a list with no
    // arguments.
    if (!a || !b)
        return a == b;
    if (a->typeArgc != b->typeArgc)
        return false;
    for (uint32_t i = 0; i < a->typeArgc; ++i)
        if (!ZentuTypeEquals(a->typeArgv[i], b->typeArgv[i]))
            return false;
    return true;
}

size_t ZentuGenericContextHash(const ZentuGenericContext* context)
{
    // The class part is multiplied by M and the method part is not, so the same list gives
    // different values in the two places. With a list hash of H, a class-only context gives H * M
    // and a method-only one gives H.
    uint64_t h = context->classInst ? ZentuGenericInstHash(context->classInst) * M : 0;
    if (context->methodInst)
        h += ZentuGenericInstHash(context->methodInst);
    return h;
}

bool ZentuGenericContextEquals(const ZentuGenericContext* a, const ZentuGenericContext* b)
{
    return ZentuGenericInstEquals(a->classInst, b->classInst) && ZentuGenericInstEquals(a->methodInst, b->methodInst);
}

bool ZentuTypeIsReference(const ZentuType* type)
{
    // A by-reference type is not an object reference, whatever it points to, so string& answers
    // false.
    if (type == nullptr || ZentuTypeIsByRef(type))
        return false;
    switch (ZentuTypeGetKind(type))
    {
    case kZentuTypeString:
    case kZentuTypeClass:
    case kZentuTypeArray:
    case kZentuTypeObject:
    case kZentuTypeSzArray:
        return true;
    case kZentuTypeGenericInst:
        // The arguments play no part: List<int> is a reference because its definition is a class,
        // however its argument is stored.
        return !ZentuTypeDefinitionIsValueType(type->data.genericClass->typeDefinitionIndex);
    default:
        return false;
    }
}

bool ZentuTypeDefinitionIsValueType(int32_t typeDefinitionIndex)
{
    const ZentuTypeDefinition* td = ZentuMetadataGetTypeDefinition(typeDefinitionIndex);
    // An index without a metadata record answers false rather than failing.
    return td && (td->bitfield & kTypeDefValueType);
}

bool ZentuTypeDefinitionIsEnum(int32_t typeDefinitionIndex)
{
    const ZentuTypeDefinition* td = ZentuMetadataGetTypeDefinition(typeDefinitionIndex);
    return td && (td->bitfield & kTypeDefEnum);
}

// Inflates each argument of a list. The result is either the original list or one obtained from
// ZentuGenericInstIntern, so a caller can use the pointer as a shared list.
const ZentuGenericInst* ZentuGenericInstInflate(const ZentuGenericInst* inst, const ZentuGenericContext* context)
{
    if (!inst)
        return nullptr;
    // Works on a copy of the pointers, because the list passed in may be shared by other types and
    // methods.
    std::vector<const ZentuType*> args(inst->typeArgv, inst->typeArgv + inst->typeArgc);
    bool changed = false;
    for (const ZentuType*& arg : args)
    {
        const ZentuType* inflated = ZentuInflateType(arg, context);
        // Change is judged by address, so an argument that ZentuInflateType copied counts as
        // changed even when its structure is the same.
        changed |= inflated != arg;
        arg = inflated;
    }
    return changed ? ZentuGenericInstIntern(args) : inst;
}

// Substitutes recursively: a type parameter takes its argument, while arrays and generic instances
// are rebuilt around their inflated parts. List<T[]> with T = int becomes List<int[]> through
// ZentuGenericInstInflate and the array case.
const ZentuType* ZentuInflateType(const ZentuType* type, const ZentuGenericContext* context)
{
    if (!type || !context)
        return type;
    const uint8_t kind = ZentuTypeGetKind(type);
    switch (kind)
    {
    case kZentuTypeVar:
    case kZentuTypeMVar:
    {
        const ZentuGenericInst* inst = kind == kZentuTypeVar ? context->classInst : context->methodInst;
        // With no list for this sort of parameter the type stays open. A context holding only
        // class arguments thus leaves method parameters in place, to be filled in by a later
        // inflation.
        if (!inst)
            return type;
        const int32_t number = ParameterNumber(type->data.genericParameterIndex);
        // Covers the -1 from ParameterNumber and a position beyond the list; the type is then
        // returned unchanged.
        if (number < 0 || static_cast<uint32_t>(number) >= inst->typeArgc)
            return type;
        // A copy of the argument with the occurrence's by-reference bit and attribute bits.
        ZentuType* made = NewType(inst->typeArgv[number]);
        // The occurrence decides by-reference and the low 16 attribute bits, and the argument
        // supplies the rest. A parameter declared T& with T = string becomes string&, while a
        // by-reference bit on the argument itself is dropped.
        made->attrs = (made->attrs & ~(kZentuTypeByRefBit | 0xffffu)) | (type->attrs & (kZentuTypeByRefBit | 0xffffu));
        return made;
    }
    case kZentuTypeArray:
    {
        // The shape needs its own copy, since writing the element type into the original would
        // change the open type for its other users.
        auto* shape = static_cast<ZentuArrayShape*>(ZentuMetadataGenericClassCalloc(sizeof(ZentuArrayShape)));
        *shape = *type->data.arrayShape;
        shape->elementType = ZentuInflateType(type->data.arrayShape->elementType, context);
        ZentuType* made = NewType(type);
        made->data.arrayShape = shape;
        return made;
    }
    case kZentuTypeGenericInst:
    {
        const ZentuGenericClass* original = type->data.genericClass;
        const ZentuGenericInst* inst = ZentuGenericInstInflate(original->context.classInst, context);
        ZentuType* made = NewType(type);
        // Only the type record is new. The generic class comes from the cache, so separate type
        // records of one instance lead to the same class.
        made->data.genericClass = ZentuGenericClassGet(original->typeDefinitionIndex, inst);
        return made;
    }
    case kZentuTypeSzArray:
    {
        ZentuType* made = NewType(type);
        made->data.elementType = ZentuInflateType(type->data.elementType, context);
        return made;
    }
    default:
        return type;
    }
}

// Takes no lock of its own; SeedFromRegistration calls it while genericClassLock is held.
void ZentuGenericClassCacheAdd(ZentuGenericClass* genericClass)
{
    // An index of -1 names no definition, so such a record could not be asked for by definition.
    if (genericClass->typeDefinitionIndex == -1)
        return;
    // emplace leaves an existing entry alone, so when two records have equal keys the first one in
    // stays the one handed out.
    G().genericClasses.emplace(GenericClassKey{genericClass->typeDefinitionIndex, genericClass->context.classInst},
                               genericClass);
}

ZentuGenericClass* ZentuGenericClassGet(int32_t typeDefinitionIndex, const ZentuGenericInst* classInst)
{
    Globals& g = G();
    // Held from the lookup to the insertion, so two threads asking for the same instance cannot
    // each make a record.
    std::lock_guard<os::FastMutex> lock(g.genericClassLock);
    SeedFromRegistration(g);
    auto it = g.genericClasses.find(GenericClassKey{typeDefinitionIndex, classInst});
    if (it != g.genericClasses.end())
        return it->second;
    auto* made = static_cast<ZentuGenericClass*>(ZentuMetadataGenericClassCalloc(sizeof(ZentuGenericClass)));
    // The class record is not built here. ZentuGenericClassGetClass makes it on first use and
    // stores it in cachedClass.
    made->typeDefinitionIndex = typeDefinitionIndex;
    made->context.classInst = classInst;
    g.genericClasses.emplace(GenericClassKey{typeDefinitionIndex, classInst}, made);
    return made;
}

ZentuGenericClass* ZentuGenericClassFromClass(ManagedClass* definition, const ZentuGenericInst* classInst)
{
    return ZentuGenericClassGet(ZentuGetTypeDefinitionIndex(definition), classInst);
}

ManagedClass* ZentuGenericClassGetDefinition(const ZentuGenericClass* genericClass)
{
    return ZentuClassFromTypeDefinitionIndex(genericClass->typeDefinitionIndex);
}

ManagedClass* ZentuGenericClassGetClass(ZentuGenericClass* gc)
{
    // Fast path without the lock. The acquire load pairs with the release store below, so a thread
    // that sees the pointer also sees the fields written before that store.
    if (ManagedClass* made = std::atomic_ref<ManagedClass*>(gc->cachedClass).load(std::memory_order_acquire))
        return made;
    std::lock_guard<os::FastMutex> lock(ZentuClassLock());
    // Checked again because another thread may have built the class while this one waited for the
    // lock.
    if (gc->cachedClass)
        return gc->cachedClass;
    // The index is tested before the lookup, so -1 is not passed on and ends in the exception
    // below.
    ManagedClass* definition =
        gc->typeDefinitionIndex == -1 ? nullptr : ZentuClassFromTypeDefinitionIndex(gc->typeDefinitionIndex);
    if (!definition)
        ZentuRaiseException(ZentuExceptionNewNotSupported(kTooDeep));
    auto* klass = static_cast<ManagedClass*>(ZentuMetadataGenericClassCalloc(sizeof(ManagedClass)));
    klass->image = definition->image;
    klass->name = definition->name;
    klass->namespaze = definition->namespaze;
    klass->flags = definition->flags;
    // One block holds both type records of the class: the by-value form first, then the
    // by-reference form used for the this argument. Both point back to the same generic class.
    auto* types = static_cast<ZentuType*>(ZentuMetadataGenericClassCalloc(2 * sizeof(ZentuType)));
    types[0].data.genericClass = gc;
    types[0].attrs = ZentuTypeAttrWord(kZentuTypeGenericInst);
    types[1].data.genericClass = gc;
    types[1].attrs = ZentuTypeAttrWord(kZentuTypeGenericInst, 0, true);
    klass->byvalType = &types[0];
    klass->thisArgType = &types[1];
    klass->genericClass = gc;
    // The class code reads the definition's metadata record for the members' layout.
    klass->typeDefinition = definition->typeDefinition;
    // An instance is no longer a generic definition, so it does not take over the definition's
    // container.
    klass->genericContainerIndex = -1;
    klass->customAttributeIndex = definition->customAttributeIndex;
    klass->nativeSize = -1;
    klass->threadStaticFieldsOffset = -1;
    klass->packingSize = definition->packingSize;
    // Only these five bits are carried over. Anything else set on the definition describes that
    // record and not the new one.
    klass->bits = static_cast<uint16_t>(definition->bits & (kClassValueType | kClassEnum | kClassHasFinalizer |
                                                            kClassHasStaticConstructor | kClassBlittable));
    // Default for ordinary classes; Nullable and enum instances replace it further down.
    klass->elementClass = klass->castClass = klass;
    // Published before the parent and declaring type are resolved, because they can lead back
    // here. With class Node<T> : Base<Node<T>>, building the parent of Node<int> asks for
    // Node<int> again and must find this record instead of recursing without end.
    std::atomic_ref<ManagedClass*>(gc->cachedClass).store(klass, std::memory_order_release);
    const ZentuTypeDefinition* td = definition->typeDefinition;
    // The parent is written in terms of the definition's own parameters, so it is inflated with
    // this instance's context: for Sub<T> : Base<T>, the parent of Sub<int> is Base<int>. An index
    // of -1 means there is no parent.
    if (td && td->parentIndex != -1)
        klass->parent =
            ZentuClassFromType(ZentuInflateType(ZentuMetadataGetTypeFromTypeIndex(td->parentIndex), &gc->context));
    if (definition->declaringType)
        klass->declaringType = ZentuClassFromType(ZentuInflateType(definition->declaringType->byvalType, &gc->context));
    // Nullable is recognised by name and namespace, with exactly one argument. Nullable<int> then
    // has the class of int as its element and cast class instead of itself.
    if (std::strcmp(definition->name, "Nullable`1") == 0 && std::strcmp(definition->namespaze, "System") == 0 &&
        gc->context.classInst && gc->context.classInst->typeArgc == 1)
        klass->elementClass = klass->castClass = ZentuClassFromType(gc->context.classInst->typeArgv[0]);
    else if (klass->bits & kClassEnum)
        klass->elementClass = klass->castClass = definition->elementClass;
    return klass;
}

// Makes one method record for each distinct definition and context. The class lock is held
// throughout and has to allow re-entry, since ZentuGenericClassGetClass takes it again and
// inflating the context entries can come back to this function.
const ZentuMethod* ZentuGenericMethodGetMethod(const ZentuGenericMethod* gm)
{
    Globals& g = G();
    std::lock_guard<os::FastMutex> lock(ZentuClassLock());
    if (auto it = g.inflatedMethods.find(gm); it != g.inflatedMethods.end())
        return it->second;
    const ZentuMethod* definition = gm->methodDefinition;
    ManagedClass* declaring = definition->klass;
    // With class arguments the declaring class becomes the instance; a generic method of a plain
    // class keeps the definition's class.
    if (gm->context.classInst && declaring)
    {
        ZentuGenericClass* gc = ZentuGenericClassFromClass(declaring, gm->context.classInst);
        declaring = gc ? ZentuGenericClassGetClass(gc) : nullptr;
        if (!declaring)
            return nullptr;
    }
    auto* m = static_cast<ZentuMethod*>(ZentuMetadataGenericMethodCalloc(sizeof(ZentuMethod)));
    // In the cache before it is filled: re-entry through the class lock finds this record.
    g.inflatedMethods.emplace(gm, m);
    m->name = definition->name;
    m->klass = declaring;
    m->flags = definition->flags;
    m->iflags = definition->iflags;
    m->slot = definition->slot;
    m->customAttributeIndex = definition->customAttributeIndex;
    m->methodDefinition = definition->methodDefinition;
    // Bit 2 marks an inflated record whose genericMethod is set. MethodEntry tests it before
    // reading that field.
    m->bits = 2;
    m->genericMethod = gm;
    // Uses the whole context, so class and method parameters are both replaced in one pass.
    m->returnType = ZentuInflateType(definition->returnType, &gm->context);
    m->parametersCount = definition->parametersCount;
    if (definition->parametersCount)
    {
        auto* parameters = static_cast<ZentuParameter*>(
            ZentuMetadataGenericMethodCalloc(definition->parametersCount * sizeof(ZentuParameter)));
        for (uint8_t i = 0; i < definition->parametersCount; ++i)
        {
            // The entry is copied whole first, so everything but the type stays as declared.
            parameters[i] = definition->parameters[i];
            parameters[i].type = ZentuInflateType(definition->parameters[i].type, &gm->context);
        }
        m->parameters = parameters;
    }
    // A generic method instance reads its own context; methods of generic classes read their class's.
    // The definition record is kept in every case (it has a field of its own, not the context's).
    if (gm->context.methodInst)
    {
        // The count is read as a signed 16-bit value, so a stored 0xFFFF becomes -1 and gives no
        // context. MethodEntry converts it the same way, which keeps its bounds in step with the
        // array made here.
        if (definition->methodDefinition)
            m->rgctxData =
                ZentuInflateRgctx(definition->methodDefinition->rgctxStartIndex,
                                  static_cast<int16_t>(definition->methodDefinition->rgctxCount), &gm->context);
    }
    else if (definition->bits & 1)
    {
        // Still a generic method definition (a generic method of a generic class instance). Its
        // container is not copied into the record: the field it shares holds the generic method this
        // record was made for, which its context is read from; the container is the definition's.
        m->bits |= 1;
    }
    // Looked up with the definition and the context, not with the new record, since the code
    // belongs to that pair.
    m->methodPointer = ZentuGetGenericMethodPointer(definition, &gm->context);
    m->invoker = ZentuGetGenericMethodInvoker(definition, &gm->context);
    return m;
}

const ZentuMethod* ZentuInflateMethodInClass(const ZentuMethod* definition, ManagedClass* klass,
                                             const ZentuGenericContext* context)
{
    (void)klass;
    // The declaring class follows from the definition's own class and the context's class
    // arguments, inside ZentuGenericMethodGetMethod.
    return ZentuGenericMethodGetMethod(ZentuGetGenericMethod(definition, context->classInst, context->methodInst));
}

// Replaces parameters that occur inside the method's own argument lists. A call to M<T[]> in a
// body running with T = int becomes M<int[]>.
const ZentuGenericMethod* ZentuGenericMethodInflate(const ZentuGenericMethod* genericMethod,
                                                    const ZentuGenericContext* context)
{
    return ZentuGetGenericMethod(genericMethod->methodDefinition,
                                 ZentuGenericInstInflate(genericMethod->context.classInst, context),
                                 ZentuGenericInstInflate(genericMethod->context.methodInst, context));
}

void ZentuGenericCachesResetForTests()
{
    Globals& g = G();
    // Same order as in normal use: class lock first, then the generic class lock.
    std::lock_guard<os::FastMutex> classLock(ZentuClassLock());
    std::lock_guard<os::FastMutex> lock(g.genericClassLock);
    // Only the map entries go; the records they point to are not freed here.
    g.genericClasses.clear();
    // Makes the next lookup add the registration's instances again, even if the registration is
    // the same one.
    g.seeded = nullptr;
    g.inflatedMethods.clear();
}

void ZentuGenericClassSetupContext(ManagedClass* klass)
{
    const ZentuTypeDefinition* td = klass->typeDefinition;
    // Classes that are not generic instances have no context to inflate with and are left as they
    // are.
    if (!td || !klass->genericClass)
        return;
    klass->rgctxData = ZentuInflateRgctx(td->rgctxStartIndex, td->rgctxCount, &klass->genericClass->context);
}

ManagedClass* ZentuGenericContainerGetOwnerClass(const ZentuGenericContainer* container)
{
    if (!container)
        return nullptr;
    // ownerIndex is read two ways: for a method container it is a method index, whose declaring
    // type is then looked up, and otherwise it is a type definition index.
    if (container->isMethod)
    {
        const ZentuMethodDefinition* md = ZentuMetadataGetMethodDefinition(container->ownerIndex);
        return md ? ZentuClassFromTypeDefinitionIndex(md->declaringType) : nullptr;
    }
    return ZentuClassFromTypeDefinitionIndex(container->ownerIndex);
}

const ZentuGenericParameter* ZentuGenericContainerGetParameter(const ZentuGenericContainer* container, int32_t number)
{
    // With a start of 10 and two parameters, number 1 gives parameter 11, while number 2 gives
    // null instead of a parameter of the next container.
    if (!container || number < 0 || number >= container->typeArgc)
        return nullptr;
    return ZentuMetadataGetGenericParameter(container->genericParameterStart + number);
}

// Builds the array that shared code reads its type arguments from. Slot i belongs to metadata
// entry firstIndex + i, and RgctxEntry relies on that match when it checks the kind.
void** ZentuInflateRgctx(int32_t firstIndex, int32_t count, const ZentuGenericContext* context)
{
    // A negative count would be a huge allocation; none is asked for by a count of 0 either.
    if (firstIndex == -1 || count <= 0)
        return nullptr;
    auto** data = static_cast<void**>(ZentuMetadataCalloc(static_cast<size_t>(count), sizeof(void*)));
    for (int32_t i = 0; i < count; ++i)
    {
        const ZentuRgctxDefinition* entry = ZentuMetadataGetGenericContextEntry(firstIndex + i);
        switch (entry->kind)
        {
        case kRgctxType:
            data[i] =
                const_cast<ZentuType*>(ZentuInflateType(ZentuMetadataGetTypeFromTypeIndex(entry->index), context));
            break;
        case kRgctxClass:
            // Goes one step further than a type entry: the inflated type is resolved to its class
            // record.
            data[i] = ZentuClassFromType(ZentuInflateType(ZentuMetadataGetTypeFromTypeIndex(entry->index), context));
            break;
        case kRgctxMethod:
            // The entry names a generic method in open form. Its lists are inflated with this
            // context first, and the method record is then found or made, which may re-enter
            // ZentuGenericMethodGetMethod.
            data[i] = const_cast<ZentuMethod*>(ZentuGenericMethodGetMethod(
                ZentuGenericMethodInflate(ZentuGenericMethodFromSpec(entry->index), context)));
            break;
        default:
            break;
        }
    }
    return data;
}

namespace
{

// Entry `index` of a context array made from the entries [first, first + count), checked against the
// kind the caller reads it as: another index or kind is a fault of the hand-written code.
void* RgctxEntry(void** data, int32_t first, int32_t count, int32_t index, int32_t kind)
{
    // Without an array the reported size is 0, so the message does not suggest entries that cannot
    // be read.
    if (!data || index < 0 || index >= count)
        ZentuMetadataIndexFault("runtime generic context entry", index,
                                data && count > 0 ? static_cast<uint64_t>(count) : 0);
    const ZentuRgctxDefinition* entry = ZentuMetadataGetGenericContextEntry(first + index);
    // The slots are untyped pointers, so the kind in the metadata is the only evidence of what the
    // slot holds. Without this test a class could be read as a method.
    if (entry->kind != kind)
    {
        std::fprintf(stderr, "zentu: runtime generic context entry %d is of kind %d, read as kind %d\n", index,
                     entry->kind, kind);
        // abort need not flush open streams, so the message is pushed out first.
        std::fflush(stderr);
        std::abort();
    }
    return data[index];
}

void* MethodEntry(const ZentuMethod* method, int32_t index, int32_t kind)
{
    // genericMethod is read only when bit 2 is set; other methods get no definition here and end
    // in the index fault.
    const ZentuMethodDefinition* md =
        (method->bits & 2) ? method->genericMethod->methodDefinition->methodDefinition : nullptr;
    // The null array and count of 0 make RgctxEntry report the fault for whatever index was asked,
    // before the -1 start is used.
    if (!md || !method->rgctxData)
        return RgctxEntry(nullptr, -1, 0, index, kind);
    return RgctxEntry(method->rgctxData, md->rgctxStartIndex, static_cast<int16_t>(md->rgctxCount), index, kind);
}

void* ClassEntry(ManagedClass* klass, int32_t index, int32_t kind)
{
    // Initialisation comes first, because a record fresh from ZentuGenericClassGetClass has no
    // rgctxData yet.
    ZentuClassInit(klass);
    const ZentuTypeDefinition* td = klass->genericClass ? klass->typeDefinition : nullptr;
    if (!td)
        return RgctxEntry(nullptr, -1, 0, index, kind);
    return RgctxEntry(klass->rgctxData, td->rgctxStartIndex, td->rgctxCount, index, kind);
}

} // namespace

// The accessors from here on differ in where the context comes from and in the kind they ask for.
// The cast from void* holds because RgctxEntry has matched that same kind.
const ZentuType* ZentuMethodGetRgctxType(const ZentuMethod* method, int32_t index)
{
    return static_cast<const ZentuType*>(MethodEntry(method, index, kRgctxType));
}
ManagedClass* ZentuMethodGetRgctxClass(const ZentuMethod* method, int32_t index)
{
    return static_cast<ManagedClass*>(MethodEntry(method, index, kRgctxClass));
}
const ZentuMethod* ZentuMethodGetRgctxMethod(const ZentuMethod* method, int32_t index)
{
    return static_cast<const ZentuMethod*>(MethodEntry(method, index, kRgctxMethod));
}
const ZentuType* ZentuClassGetRgctxType(ManagedClass* klass, int32_t index)
{
    return static_cast<const ZentuType*>(ClassEntry(klass, index, kRgctxType));
}
ManagedClass* ZentuClassGetRgctxClass(ManagedClass* klass, int32_t index)
{
    return static_cast<ManagedClass*>(ClassEntry(klass, index, kRgctxClass));
}
const ZentuMethod* ZentuClassGetRgctxMethod(ManagedClass* klass, int32_t index)
{
    return static_cast<const ZentuMethod*>(ClassEntry(klass, index, kRgctxMethod));
}

} // namespace zentu::vm
