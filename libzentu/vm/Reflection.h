// The managed objects that stand for runtime records (types, assemblies, fields, methods), one per
// record, and the custom attribute sets of members.
#pragma once

namespace zentu::vm {

struct ManagedClass;
struct ManagedObject;
struct ZentuAssemblyDefinition;
struct ZentuCustomAttributeSet;
struct ZentuField;
struct ZentuMethod;
struct ZentuType;

// Structurally equal type records share one object.
ManagedObject* ZentuReflectionGetTypeObject(const ZentuType* type);
ManagedObject* ZentuReflectionGetAssemblyObject(const ZentuAssemblyDefinition* assembly);
ManagedObject* ZentuReflectionGetFieldObject(ManagedClass* reflectedClass, const ZentuField* field);
// A null reflected class means the declaring class; inflated methods always use their declaring class.
ManagedObject* ZentuReflectionGetMethodObject(const ZentuMethod* method, ManagedClass* reflectedClass);

const ZentuCustomAttributeSet* ZentuFieldGetCustomAttributeSet(const ZentuField* field);
const ZentuCustomAttributeSet* ZentuMethodGetCustomAttributeSet(const ZentuMethod* method);
const ZentuCustomAttributeSet* ZentuClassGetCustomAttributeSet(const ManagedClass* klass);
bool ZentuCustomAttributeSetHasAttribute(const ZentuCustomAttributeSet* set, ManagedClass* attributeClass);

} // namespace zentu::vm
