// The managed objects that stand for runtime records (types, assemblies, fields, methods), one per
// record, and the custom attribute sets of members.
#pragma once

#include <cstdint>

namespace zentu::vm
{

struct ManagedClass;
struct ManagedObject;
struct ZentuAssemblyDefinition;
struct ManagedArray;
struct ZentuCustomAttributeSet;
struct ZentuEvent;
struct ZentuField;
struct ZentuImage;
struct ZentuMethod;
struct ZentuProperty;
struct ZentuType;

// Creates the caches; start-up calls it before the core class table is built (later calls do nothing).
void ZentuReflectionInit();
// Structurally equal type records share one object.
ManagedObject* ZentuReflectionGetTypeObject(const ZentuType* type);
ManagedObject* ZentuReflectionGetAssemblyObject(const ZentuAssemblyDefinition* assembly);
// Holds the image, its assembly object and its name twice (two separate strings).
ManagedObject* ZentuReflectionGetModuleObject(const ZentuImage* image);
ManagedObject* ZentuReflectionGetPropertyObject(ManagedClass* klass, const ZentuProperty* property);
ManagedObject* ZentuReflectionGetEventObject(ManagedClass* klass, const ZentuEvent* event);
// One "ParameterInfo" per parameter, cached per (method, reflected class as passed); a method without
// parameters gets a fresh empty array each time.
ManagedArray* ZentuReflectionGetParameterObjects(const ZentuMethod* method, ManagedClass* reflectedClass);
// With the optional bit (0x10) the "Missing" value, else the "DBNull" value; null when the class
// library has no such class.
ManagedObject* ZentuReflectionGetMissingOrDBNull(uint16_t parameterAttributes);
// The custom attribute set of the member, type, assembly or parameter a reflection object stands for.
const ZentuCustomAttributeSet* ZentuReflectionGetCustomAttributeInfo(ManagedObject* object);
ManagedObject* ZentuReflectionGetFieldObject(ManagedClass* reflectedClass, const ZentuField* field);
// A null reflected class means the declaring class; inflated methods always use their declaring class.
ManagedObject* ZentuReflectionGetMethodObject(const ZentuMethod* method, ManagedClass* reflectedClass);

const ZentuCustomAttributeSet* ZentuFieldGetCustomAttributeSet(const ZentuField* field);
const ZentuCustomAttributeSet* ZentuMethodGetCustomAttributeSet(const ZentuMethod* method);
const ZentuCustomAttributeSet* ZentuClassGetCustomAttributeSet(const ManagedClass* klass);
// True for an attribute of the class or of a subclass; for an interface, of any class implementing it.
bool ZentuCustomAttributeSetHasAttribute(const ZentuCustomAttributeSet* set, ManagedClass* attributeClass);

} // namespace zentu::vm
