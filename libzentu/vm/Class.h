// Runtime class, method and member records. Generated code reads a class's static data and vtable directly.
#pragma once

#include <atomic>
#include <cstdint>

#include "libzentu/vm/Registration.h"
#include "libzentu/vm/ZentuType.h"

namespace zentu::vm
{

struct ZentuImage;
struct ZentuMethod;
struct ZentuGenericMethod;
struct ZentuGenericContainer;
struct ZentuTypeDefinition;
struct ZentuMethodDefinition;

struct ZentuField
{
    const char* name;
    const ZentuType* type;
    ManagedClass* parent;
    // From the object start for instance fields, within the static data for static ones, -1 for thread-static.
    int32_t offset;
    int32_t customAttributeIndex;
};

struct ZentuParameter
{
    const char* name;
    int32_t position;
    int32_t token; // the definition's metadata token, carried for callers; the runtime does not read it
    int32_t customAttributeIndex;
    const ZentuType* type;
};

struct ZentuProperty
{
    ManagedClass* parent;
    const char* name;
    const ZentuMethod* get;
    const ZentuMethod* set;
    uint32_t attrs;
    int32_t customAttributeIndex;
};

struct ZentuEvent
{
    const char* name;
    const ZentuType* type;
    ManagedClass* parent;
    const ZentuMethod* add;
    const ZentuMethod* remove;
    const ZentuMethod* raise;
    int32_t customAttributeIndex;
};

struct ZentuMethod
{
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
    union
    {
        const ZentuGenericMethod* genericMethod;
        const ZentuGenericContainer* genericContainer;
    };
    // Instances of generic methods: the inflated entries of the definition's runtime generic context
    // (types, classes, methods, by the entry's kind); null when it declares none. A field of its own
    // rather than one shared with the definition record, which stays readable for every method.
    void** rgctxData;
    int32_t customAttributeIndex;
    int32_t token; // the definition's metadata token, carried for callers; the runtime does not read it
    uint16_t flags;
    uint16_t iflags;
    uint16_t slot;
    uint8_t parametersCount;
    // Bit 0 generic method definition, bit 1 inflated.
    uint8_t bits;
};

struct ZentuInterfaceOffset
{
    ManagedClass* interfaceType;
    int32_t offset;
};

// Class record bits.
enum : uint16_t
{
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

struct ManagedClass
{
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
    // GC handle of the exception the static constructor threw; 0 while it has not failed.
    uint32_t cctorFailure;
};

// Bits are read without the class lock: the initialised bit is stored last, with release order.
inline uint16_t ZentuClassLoadBits(const ManagedClass* klass)
{
    return std::atomic_ref<uint16_t>(const_cast<uint16_t&>(klass->bits)).load(std::memory_order_acquire);
}

} // namespace zentu::vm

namespace zentu::vm
{

struct ZentuTypeNameParseInfo;

// Class from a type record; null for kinds without a class.
ManagedClass* ZentuClassFromType(const ZentuType* type);
// Made once under the class lock; null for -1.
ManagedClass* ZentuClassFromTypeDefinitionIndex(int32_t index);
// Returns at once when initialised; otherwise sets up members, layout, vtable, interface offsets and
// the collector descriptor under the class lock.
void ZentuClassInit(ManagedClass* klass);
void ZentuClassSetupMethods(ManagedClass* klass);
void ZentuClassSetupFields(ManagedClass* klass);
void ZentuClassSetupEvents(ManagedClass* klass);
void ZentuClassSetupProperties(ManagedClass* klass);
void ZentuClassSetupInterfaces(ManagedClass* klass);
void ZentuClassSetupNestedTypes(ManagedClass* klass);
void ZentuClassSetupTypeHierarchy(ManagedClass* klass);

// Iterators: the cell holds the previous element (null to start); null after the last.
const ZentuField* ZentuClassGetFields(ManagedClass* klass, void** iter);
const ZentuMethod* ZentuClassGetMethods(ManagedClass* klass, void** iter);
const ZentuEvent* ZentuClassGetEvents(ManagedClass* klass, void** iter);
const ZentuProperty* ZentuClassGetProperties(ManagedClass* klass, void** iter);
ManagedClass* ZentuClassGetInterfaces(ManagedClass* klass, void** iter);
ManagedClass* ZentuClassGetNestedTypes(ManagedClass* klass, void** iter);

// The image's class of that namespace and name, made but not initialised. Null image: the core library.
ManagedClass* ZentuClassFromName(const ZentuImage* image, const char* namespaze, const char* name);
// Parameter count -1 matches any; every bit of flags must be among the method's attribute flags.
const ZentuMethod* ZentuClassGetMethodFromName(ManagedClass* klass, const char* name, int32_t parameterCount,
                                               uint32_t flags);
ZentuField* ZentuClassGetFieldFromName(ManagedClass* klass, const char* name);
const ZentuMethod* ZentuClassGetStaticConstructor(ManagedClass* klass);
const ZentuMethod* ZentuClassGetFinalizer(ManagedClass* klass);
// The default value's data and its type; null when there is none.
const uint8_t* ZentuClassGetFieldDefaultValue(const ZentuField* field, const ZentuType** type);
bool ZentuClassHasAttribute(ManagedClass* klass, ManagedClass* attributeClass);

// The array class of an element class; rank 1 is the one-dimensional, zero-based form.
ManagedClass* ZentuClassGetArrayClass(ManagedClass* elementClass, uint32_t rank);
ManagedClass* ZentuClassGetBoundedArrayClass(ManagedClass* elementClass, uint32_t rank, bool bounded);
ManagedClass* ZentuClassGetPointerClass(ManagedClass* elementClass);

bool ZentuIsAssignableFrom(ManagedClass* target, ManagedClass* candidate);
inline bool ZentuClassIsAssignableFrom(ManagedClass* target, ManagedClass* candidate)
{
    return target && candidate && ZentuIsAssignableFrom(target, candidate);
}
bool ZentuClassIsSubclassOf(ManagedClass* klass, ManagedClass* base, bool checkInterfaces);

// The type a parsed name gives: its assembly's image, or the calling code's image and then the core
// library; generic arguments, then modifiers. A miss raises TypeLoadException with the throw flag and
// gives null without it; a wrong generic argument count raises ArgumentException.
const ZentuType* ZentuTypeFromTypeName(const ZentuTypeNameParseInfo& info, bool throwOnError, bool ignoreCase);
// The same within one image only (the parsed assembly name is not read), the class initialised; a wrong
// generic argument count, there or in an argument, is a miss like any other (null or TypeLoadException).
const ZentuType* ZentuTypeFromTypeNameInImage(const ZentuImage* image, const ZentuTypeNameParseInfo& info,
                                              bool throwOnError, bool ignoreCase);
// The parsed generic arguments and modifiers applied to a found class; a null class is not found.
const ZentuType* ZentuTypeFromTypeNameInClass(ManagedClass* klass, const ZentuTypeNameParseInfo& info,
                                              bool throwOnError, bool ignoreCase);

// Queries.
const ZentuType* ZentuClassGetType(ManagedClass* klass);
// The element class's type, or null when the element class is the class itself.
const ZentuType* ZentuClassGetElementType(ManagedClass* klass);
const char* ZentuClassGetImageName(ManagedClass* klass);
bool ZentuClassIsValueType(const ManagedClass* klass);
bool ZentuClassIsEnum(const ManagedClass* klass);
bool ZentuClassIsGeneric(const ManagedClass* klass);
bool ZentuClassIsAbstract(const ManagedClass* klass);
bool ZentuClassIsInterface(const ManagedClass* klass);
bool ZentuClassIsGenericParameter(const ManagedClass* klass);
bool ZentuClassIsNullable(ManagedClass* klass);
// The value class a nullable class wraps.
ManagedClass* ZentuClassGetNullableArgument(ManagedClass* klass);
// Bytes of a value of the class; -1 (all bits) for kinds without a value.
int32_t ZentuClassGetValueSize(ManagedClass* klass, uint32_t* alignment = nullptr);
uint32_t ZentuClassGetInstanceSizeWithoutHeader(ManagedClass* klass, uint8_t* alignment = nullptr);
int32_t ZentuClassGetArrayElementSize(const ManagedClass* klass);
// The first vtable slot of the interface in the class; -1 when the class does not implement it.
int32_t ZentuClassGetInterfaceOffset(ManagedClass* klass, ManagedClass* interfaceClass);
// The slot of Finalize in System.Object's vtable; -1 until System.Object is initialised.
int32_t ZentuClassGetFinalizeSlot();
// The classes that own static data, in the order they got it (for the walk of static roots). Takes no
// lock: it may run while the world is stopped.
void ZentuClassGetClassesWithStaticData(void (*visit)(ManagedClass* klass, void* user), void* user);
// The class of a value-type, class or generic-instance type when its record exists already, else null.
// Takes no lock and makes nothing.
ManagedClass* ZentuClassFromTypeIfMade(const ZentuType* type);

// Field size and alignment rule, and the sequential layout of field types after a parent.
void ZentuTypeGetSizeAndAlignment(const ZentuType* type, uint32_t* size, uint32_t* alignment);
struct ZentuFieldLayout
{
    int32_t* offsets;
    uint32_t actualSize;
    uint32_t size;
    uint32_t alignment;
};
void ZentuLayoutFieldOffsets(uint32_t parentSize, uint32_t parentActualSize, uint32_t parentAlignment,
                             const ZentuType* const* types, uint32_t count, ZentuFieldLayout* layout);

} // namespace zentu::vm
