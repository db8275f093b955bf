// Field and method queries, field value access and the copying of typed values.
#pragma once

#include <cstdint>

namespace zentu::vm {

struct ManagedClass;
struct ManagedObject;
struct ZentuField;
struct ZentuMethod;
struct ZentuParameter;
struct ZentuType;

uint16_t ZentuFieldGetFlags(const ZentuField* field);
int32_t ZentuFieldGetOffset(const ZentuField* field);
bool ZentuFieldIsInstance(const ZentuField* field);
bool ZentuFieldIsNormalStatic(const ZentuField* field);
bool ZentuFieldIsThreadStatic(const ZentuField* field);

// Copies a value of the type; with dereference set a reference is read from the slot at source.
// A null source writes a zero value.
void ZentuTypeCopyValue(const ZentuType* type, void* destination, const void* source, bool dereference);
void ZentuFieldGetValue(ManagedObject* object, const ZentuField* field, void* value);
// For a reference-typed field the value is the reference itself.
void ZentuFieldSetValue(ManagedObject* object, const ZentuField* field, void* value);
// Literal fields decode their constant; the class is initialised but its static constructor is not run.
void ZentuFieldStaticGetValue(const ZentuField* field, void* value);
// The value boxed; runs the static constructor for a static field; null for thread-static fields.
ManagedObject* ZentuFieldGetValueObject(const ZentuField* field, ManagedObject* object);
const uint8_t* ZentuFieldGetRvaOrDefaultData(const ZentuField* field);
// Exactly the class, not a subclass.
bool ZentuFieldHasAttribute(const ZentuField* field, ManagedClass* attributeClass);
bool ZentuMethodHasAttribute(const ZentuMethod* method, ManagedClass* attributeClass);

bool ZentuMethodIsInstance(const ZentuMethod* method);
const ZentuType* ZentuMethodGetParameterType(const ZentuMethod* method, uint32_t index);
// The default's data and type; null with the null flag set for a null default, null when there is none.
const uint8_t* ZentuMethodGetParameterDefaultValue(const ZentuMethod* method, const ZentuParameter* parameter,
                                                   const ZentuType** type, bool* isNull);

} // namespace zentu::vm
