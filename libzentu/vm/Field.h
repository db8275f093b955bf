// Field and method queries, field value access and the copying of typed values.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zentu::vm
{

struct ManagedClass;
struct ManagedObject;
struct ZentuField;
struct ZentuGenericClass;
struct ZentuGenericParameter;
struct ZentuImage;
struct ZentuProperty;
struct ZentuMethod;
struct ZentuParameter;
struct ZentuType;

const char* ZentuFieldGetName(const ZentuField* field);
ManagedClass* ZentuFieldGetParent(const ZentuField* field);
const ZentuType* ZentuFieldGetType(const ZentuField* field);
uint16_t ZentuFieldGetFlags(const ZentuField* field);
int32_t ZentuFieldGetOffset(const ZentuField* field);
bool ZentuFieldIsInstance(const ZentuField* field);
bool ZentuFieldIsNormalStatic(const ZentuField* field);
bool ZentuFieldIsThreadStatic(const ZentuField* field);
// Fields are never removed from a running program.
bool ZentuFieldIsDeleted(const ZentuField* field);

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
// A field's static (RVA) data and the bytes the data table holds from there; null without the RVA flag.
const uint8_t* ZentuFieldGetRvaData(const ZentuField* field, size_t* available);
// Exactly the class, not a subclass.
bool ZentuFieldHasAttribute(const ZentuField* field, ManagedClass* attributeClass);
bool ZentuMethodHasAttribute(const ZentuMethod* method, ManagedClass* attributeClass);

const char* ZentuMethodGetName(const ZentuMethod* method);
const ZentuType* ZentuMethodGetReturnType(const ZentuMethod* method);
ManagedClass* ZentuMethodGetDeclaringClass(const ZentuMethod* method);
uint32_t ZentuMethodGetParameterCount(const ZentuMethod* method);
// A generic method definition.
bool ZentuMethodIsGeneric(const ZentuMethod* method);
// Made by inflating a generic method.
bool ZentuMethodIsInflated(const ZentuMethod* method);
bool ZentuMethodIsInstance(const ZentuMethod* method);
const ZentuType* ZentuMethodGetParameterType(const ZentuMethod* method, uint32_t index);
// The default's data and type; null with the null flag set for a null default, null when there is none.
const uint8_t* ZentuMethodGetParameterDefaultValue(const ZentuMethod* method, const ZentuParameter* parameter,
                                                   const ZentuType** type, bool* isNull);

// Index parameters are the getter's parameters, or the setter's less its value parameter. Equal when the
// counts match and each pair agrees in by-reference bit and class.
bool ZentuPropertyIndexParametersEqual(const ZentuProperty* a, const ZentuProperty* b);

const char* ZentuImageGetName(const ZentuImage* image);
const ZentuImage* ZentuImageGetCorlib();

uint8_t ZentuTypeGetTypeKind(const ZentuType* type);
// The generic parameter record of a VAR or MVAR type.
const ZentuGenericParameter* ZentuTypeGetGenericParameter(const ZentuType* type);
// The class of the type definition index the type holds (kinds 17 and 18).
ManagedClass* ZentuTypeGetClassFromDefinition(const ZentuType* type);

// A struct: a value type that is not an enum (also a typed reference); never a by-reference type.
bool ZentuTypeIsStruct(const ZentuType* type);
bool ZentuTypeIsEnum(const ZentuType* type);
// An enum's underlying type; any other type unchanged.
const ZentuType* ZentuTypeGetUnderlyingType(const ZentuType* type);
bool ZentuGenericClassIsValueType(const ZentuGenericClass* genericClass);
// The element class for arrays, else the class of the type's definition index.
ManagedClass* ZentuTypeGetClassOrElementClass(const ZentuType* type);
bool ZentuTypeIsSystemDBNull(const ZentuType* type);
bool ZentuTypeIsSystemDateTime(const ZentuType* type);
bool ZentuTypeIsSystemDecimal(const ZentuType* type);

} // namespace zentu::vm
