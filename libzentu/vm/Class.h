// Runtime class, method and member records. Generated code reads a class's static data and vtable directly.
#pragma once

#include <cstdint>

#include "libzentu/vm/Registration.h"
#include "libzentu/vm/ZentuType.h"

namespace zentu::vm {

struct ZentuImage;
struct ZentuMethod;
struct ZentuGenericMethod;
struct ZentuGenericContainer;
struct ZentuTypeDefinition;
struct ZentuMethodDefinition;

struct ZentuField {
    const char* name;
    const ZentuType* type;
    ManagedClass* parent;
    // From the object start for instance fields, within the static data for static ones, -1 for thread-static.
    int32_t offset;
    int32_t customAttributeIndex;
};

struct ZentuParameter {
    const char* name;
    int32_t position;
    int32_t kept;
    int32_t customAttributeIndex;
    const ZentuType* type;
};

struct ZentuProperty {
    ManagedClass* parent;
    const char* name;
    const ZentuMethod* get;
    const ZentuMethod* set;
    uint32_t attrs;
    int32_t customAttributeIndex;
};

struct ZentuEvent {
    const char* name;
    const ZentuType* type;
    ManagedClass* parent;
    const ZentuMethod* add;
    const ZentuMethod* remove;
    const ZentuMethod* raise;
    int32_t customAttributeIndex;
};

struct ZentuMethod {
    // Null when the method has no ahead-of-time code.
    ZentuMethodPointer methodPointer;
    RuntimeInvoker invoker;
    const char* name;
    ManagedClass* klass;
    const ZentuType* returnType;
    const ZentuParameter* parameters;
    // Points into the mapped metadata file; null for runtime-made methods.
    const ZentuMethodDefinition* methodDefinition;
    // Inflated methods: their ZentuGenericMethod; generic definitions: their container.
    union {
        const ZentuGenericMethod* genericMethod;
        const ZentuGenericContainer* genericContainer;
    };
    int32_t customAttributeIndex;
    int32_t kept;
    uint16_t flags;
    uint16_t iflags;
    uint16_t slot;
    uint8_t parametersCount;
    // Bit 0 generic method definition, bit 1 inflated.
    uint8_t bits;
};

struct ZentuInterfaceOffset {
    ManagedClass* interfaceType;
    int32_t offset;
};

// Class record bits.
enum : uint16_t {
    kClassValueType = 1u << 0,
    kClassInitialized = 1u << 1,
    kClassEnum = 1u << 2,
    kClassGenericDefinition = 1u << 3,
    kClassHasReferences = 1u << 4,
    kClassInitPending = 1u << 5,
    kClassSizeInited = 1u << 6,
    kClassHasFinalizer = 1u << 7,
    kClassHasStaticConstructor = 1u << 8,
    kClassBlittable = 1u << 9,
};

struct ManagedClass {
    const ZentuImage* image;
    // Second member: typed allocation finds the descriptor in the word after the class pointer's target.
    uintptr_t gcDescriptor;
    const char* name;
    const char* namespaze;
    const ZentuType* byvalType;
    const ZentuType* thisArgType;
    ManagedClass* elementClass;
    ManagedClass* castClass;
    ManagedClass* declaringType;
    ManagedClass* parent;
    ZentuGenericClass* genericClass;
    // Points into the mapped metadata file; null for runtime-made classes.
    const ZentuTypeDefinition* typeDefinition;
    ZentuField* fields;
    const ZentuEvent* events;
    const ZentuProperty* properties;
    const ZentuMethod** methods;
    ManagedClass** nestedTypes;
    ManagedClass** implementedInterfaces;
    const ZentuMethod** vtable;
    ZentuInterfaceOffset* interfaceOffsets;
    // The class's static fields, laid out as the generated <Class>_StaticFields struct; null when none.
    void* staticFields;
    void** rgctxData;
    ManagedClass** typeHierarchy;
    int32_t cctorStarted;
    int32_t cctorFinished;
    uintptr_t cctorThread;
    int32_t genericContainerIndex;
    int32_t customAttributeIndex;
    uint32_t instanceSize;
    uint32_t actualSize;
    uint32_t elementSize;
    int32_t nativeSize;
    uint32_t staticFieldsSize;
    uint32_t threadStaticFieldsSize;
    int32_t threadStaticFieldsOffset;
    uint32_t flags;
    uint16_t methodCount;
    uint16_t propertyCount;
    uint16_t fieldCount;
    uint16_t eventCount;
    uint16_t nestedTypeCount;
    uint16_t vtableCount;
    uint16_t interfacesCount;
    uint16_t interfaceOffsetsCount;
    uint8_t typeHierarchyDepth;
    uint8_t rank;
    uint8_t minimumAlignment;
    uint8_t packingSize;
    uint16_t bits;
};

} // namespace zentu::vm

namespace zentu::vm {

// Class from a type record; null for kinds without a class.
ManagedClass* ZentuClassFromType(const ZentuType* type);
// Made once under the class lock; null for -1.
ManagedClass* ZentuClassFromTypeDefinitionIndex(int32_t index);
void ZentuClassInit(ManagedClass* klass);
void ZentuClassSetupMethods(ManagedClass* klass);
void ZentuClassSetupFields(ManagedClass* klass);
// Null image: every image, the core library first.
ManagedClass* ZentuClassFromName(const ZentuImage* image, const char* namespaze, const char* name);
// The array class of an element class; rank 1 is the one-dimensional, zero-based form.
ManagedClass* ZentuClassGetArrayClass(ManagedClass* elementClass, uint32_t rank);
bool ZentuClassIsAssignableFrom(ManagedClass* klass, ManagedClass* other);
bool ZentuClassIsNullable(ManagedClass* klass);
// The value class a nullable class wraps.
ManagedClass* ZentuClassGetNullableArgument(ManagedClass* klass);

} // namespace zentu::vm
