// The code and metadata registration tables that generated code hands to the runtime before main.
#pragma once

#include <cstdint>

namespace zentu::vm
{

struct ZentuType;
struct ZentuMethod;
struct ManagedClass;
struct ManagedObject;

using ZentuMethodPointer = void (*)();
// One per signature: unpacks the argument addresses, calls the method's code, returns the result boxed.
using RuntimeInvoker = ManagedObject* (*)(const ZentuMethod* method, void* instance, void** args);

// Filled by a custom attribute generator: a count and an array of attribute objects.
struct ZentuCustomAttributeSet
{
    int32_t count;
    ManagedObject** attributes;
};
using CustomAttributesGenerator = void (*)(ZentuCustomAttributeSet* set);

// To native layout, from native layout, release of the native copy.
struct ZentuMarshallingFunctions
{
    ZentuMethodPointer toNative;
    ZentuMethodPointer fromNative;
    ZentuMethodPointer release;
};

struct ZentuGenericInst
{
    uint32_t typeArgc;
    const ZentuType* const* typeArgv;
};

struct ZentuGenericContext
{
    const ZentuGenericInst* classInst;
    const ZentuGenericInst* methodInst;
};

struct ZentuGenericClass
{
    int32_t typeDefinitionIndex; // -1 = not a type definition instance
    ZentuGenericContext context;
    ManagedClass* cachedClass;
};

struct ZentuGenericMethodTableEntry
{
    int32_t methodSpecIndex;
    int32_t methodIndex;  // into the generic method pointers
    int32_t invokerIndex; // into the invokers
};

struct ZentuMethodSpec
{
    int32_t methodDefinitionIndex;
    int32_t classInstIndex;  // into the generic instances; -1 = none
    int32_t methodInstIndex; // likewise
};

struct ZentuTypeDefinitionSizes
{
    uint32_t instanceSize; // header included
    int32_t nativeSize;
    uint32_t staticFieldsSize;
    uint32_t threadStaticFieldsSize;
};

struct CodeRegistration
{
    uint32_t methodPointersCount;
    const ZentuMethodPointer* methodPointers;
    uint32_t nativeToManagedWrappersCount;
    ZentuMethodPointer const* const* nativeToManagedWrappers;
    uint32_t delegateToNativeWrappersCount;
    const ZentuMethodPointer* delegateToNativeWrappers;
    uint32_t marshallingFunctionsCount;
    const ZentuMarshallingFunctions* marshallingFunctions;
    uint32_t genericMethodPointersCount;
    const ZentuMethodPointer* genericMethodPointers;
    uint32_t invokerPointersCount;
    const RuntimeInvoker* invokerPointers;
    uint32_t customAttributeCount;
    const CustomAttributesGenerator* customAttributeGenerators;
};

struct MetadataRegistration
{
    uint32_t genericClassesCount;
    ZentuGenericClass* const* genericClasses;
    uint32_t genericInstsCount;
    const ZentuGenericInst* const* genericInsts;
    uint32_t genericMethodTableCount;
    const ZentuGenericMethodTableEntry* genericMethodTable;
    uint32_t typesCount;
    const ZentuType* const* types;
    uint32_t methodSpecsCount;
    const ZentuMethodSpec* methodSpecs;
    uint32_t methodReferencesCount;
    const int32_t* methodReferences;
    uint32_t fieldOffsetsCount;
    const int32_t* fieldOffsets;
    uint32_t typeDefinitionsSizesCount;
    const ZentuTypeDefinitionSizes* typeDefinitionsSizes;
    // Appended after the tables: the hash of the declarations the code was generated from. The metadata
    // file carries the same hash; start-up refuses a file whose hash differs.
    uint64_t buildHash;
};

// Stores both records for the metadata cache; interns the generic classes and instances.
void ZentuMetadataCacheRegister(const CodeRegistration* code, const MetadataRegistration* metadata);

} // namespace zentu::vm
