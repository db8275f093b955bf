// Stand-in for generic instantiation: structural hashing and equality of types and argument lists,
// and inflated method records that take their code from the generic method table.
#include <map>
#include <mutex>

#include "libzentu/vm/Class.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/MetadataCache.h"

namespace zentu::vm {

size_t ZentuTypeHash(const ZentuType* type)
{
    size_t hash = ZentuTypeGetKind(type) | (ZentuTypeIsByRef(type) ? 0x100u : 0u);
    switch (ZentuTypeGetKind(type)) {
    case kZentuTypeValueType:
    case kZentuTypeClass: return hash * 486187739u + static_cast<size_t>(type->data.typeDefinitionIndex);
    case kZentuTypeVar:
    case kZentuTypeMVar: return hash * 486187739u + static_cast<size_t>(type->data.genericParameterIndex);
    case kZentuTypePtr:
    case kZentuTypeSzArray: return hash * 486187739u + ZentuTypeHash(type->data.elementType);
    case kZentuTypeArray: return (hash * 486187739u + ZentuTypeHash(type->data.arrayShape->elementType)) * 486187739u + type->data.arrayShape->rank;
    case kZentuTypeGenericInst:
        hash = hash * 486187739u + static_cast<size_t>(type->data.genericClass->typeDefinitionIndex);
        return hash * 486187739u + ZentuGenericInstHash(type->data.genericClass->context.classInst);
    default: return hash;
    }
}

bool ZentuTypeEquals(const ZentuType* a, const ZentuType* b)
{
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
    default: return true;
    }
}

size_t ZentuGenericInstHash(const ZentuGenericInst* inst)
{
    if (!inst)
        return 0;
    size_t hash = inst->typeArgc;
    for (uint32_t i = 0; i < inst->typeArgc; ++i)
        hash = hash * 486187739u + ZentuTypeHash(inst->typeArgv[i]);
    return hash;
}

bool ZentuGenericInstEquals(const ZentuGenericInst* a, const ZentuGenericInst* b)
{
    if (a == b)
        return true;
    if (!a || !b || a->typeArgc != b->typeArgc)
        return false;
    for (uint32_t i = 0; i < a->typeArgc; ++i)
        if (!ZentuTypeEquals(a->typeArgv[i], b->typeArgv[i]))
            return false;
    return true;
}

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
        return td && !(td->bitfield & kTypeDefValueType);
    }
    default: return false;
    }
}

const ZentuMethod* ZentuGenericMethodGetMethod(const ZentuGenericMethod* gm)
{
    static std::mutex lock;
    static std::map<const ZentuGenericMethod*, const ZentuMethod*> inflated;
    std::lock_guard<std::mutex> guard(lock);
    auto it = inflated.find(gm);
    if (it != inflated.end())
        return it->second;
    auto* m = static_cast<ZentuMethod*>(ZentuMetadataGenericMethodCalloc(sizeof(ZentuMethod)));
    *m = *gm->methodDefinition;
    m->genericMethod = gm;
    m->bits = 2;
    m->methodPointer = ZentuGetGenericMethodPointer(gm->methodDefinition, &gm->context);
    m->invoker = ZentuGetGenericMethodInvoker(gm->methodDefinition, &gm->context);
    inflated[gm] = m;
    return m;
}

} // namespace zentu::vm
