// Field queries and values, method queries, and the copy of a value by its type's kind.
#include "libzentu/vm/Field.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "libzentu/vm/BlobConstant.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/Invoke.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/MetadataFormat.h"
#include "libzentu/vm/Object.h"

namespace zentu::vm
{
namespace
{

// Bits of the ECMA-335 field attributes. They are tested on the attributes of the field's type,
// which is where ZentuFieldGetFlags reads them.
constexpr uint16_t kFieldStatic = 0x10;
constexpr uint16_t kFieldLiteral = 0x40;
constexpr uint16_t kFieldHasRva = 0x100;
constexpr uint16_t kFieldHasDefault = 0x8000;
// Same value as kFieldStatic, but tested against a method's own flags; the two are not
// interchangeable.
constexpr uint16_t kMethodStatic = 0x10;

// Bytes the kind copies: 0 for nothing, -1 for a reference, -2 for a struct's value size.
int32_t CopySize(const ZentuType* type, ManagedClass** structClass)
{
    uint8_t kind = ZentuTypeGetKind(type);
    if (kind == kZentuTypeGenericInst)
    {
        // A generic instance does not tell by its kind whether it is a struct, so its class
        // decides: Nullable<int> takes the struct path, List<int> is copied as a reference.
        ManagedClass* klass = ZentuClassFromType(type);
        kind = ZentuClassIsValueType(klass) ? kZentuTypeValueType : kZentuTypeClass;
        if (kind == kZentuTypeValueType)
        {
            *structClass = klass;
            return -2;
        }
    }
    switch (kind)
    {
    case kZentuTypeBoolean:
    case kZentuTypeI1:
    case kZentuTypeU1:
        return 1;
    case kZentuTypeChar:
    case kZentuTypeI2:
    case kZentuTypeU2:
        return 2;
    case kZentuTypeI4:
    case kZentuTypeU4:
    case kZentuTypeR4:
        return 4;
    case kZentuTypeI8:
    case kZentuTypeU8:
    case kZentuTypeR8:
    // Native integers count as 8 bytes, so this code relies on a 64-bit target.
    case kZentuTypeI:
    case kZentuTypeU:
        return 8;
    case kZentuTypeString:
    case kZentuTypeClass:
    case kZentuTypeArray:
    case kZentuTypeObject:
    case kZentuTypeSzArray:
    // Raw and function pointers are no managed references, but they fill one pointer-sized slot
    // and are copied the same way.
    case kZentuTypePtr:
    case kZentuTypeFnPtr:
        return -1;
    case kZentuTypeValueType:
    {
        ManagedClass* klass = ZentuClassFromType(type);
        ZentuClassInit(klass);
        // An enum copies as its underlying type: one based on byte recurses with that type and
        // returns 1. The test against klass itself stops an endless recursion; such a class falls
        // through to the struct path.
        if (ZentuClassIsEnum(klass) && klass->elementClass && klass->elementClass != klass)
            return CopySize(klass->elementClass->byvalType, structClass);
        *structClass = klass;
        return -2;
    }
    default:
        // Any kind not listed gives size 0, and ZentuTypeCopyValue then leaves the destination
        // untouched.
        return 0;
    }
}

} // namespace

const char* ZentuFieldGetName(const ZentuField* field) { return field->name; }
ManagedClass* ZentuFieldGetParent(const ZentuField* field) { return field->parent; }
const ZentuType* ZentuFieldGetType(const ZentuField* field) { return field->type; }
bool ZentuFieldIsDeleted(const ZentuField*) { return false; }
uint16_t ZentuFieldGetFlags(const ZentuField* field) { return ZentuTypeGetAttrs(field->type); }
int32_t ZentuFieldGetOffset(const ZentuField* field) { return field->offset; }
bool ZentuFieldIsInstance(const ZentuField* field) { return !(ZentuFieldGetFlags(field) & kFieldStatic); }
// Offset -1 marks a thread static, which has no place in the class's static storage; a literal has
// none either, its value being in the metadata.
bool ZentuFieldIsNormalStatic(const ZentuField* field)
{
    const uint16_t flags = ZentuFieldGetFlags(field);
    return (flags & kFieldStatic) && !(flags & kFieldLiteral) && field->offset != -1;
}
bool ZentuFieldIsThreadStatic(const ZentuField* field)
{
    const uint16_t flags = ZentuFieldGetFlags(field);
    return (flags & kFieldStatic) && !(flags & kFieldLiteral) && field->offset == -1;
}

// For a reference type, dereference tells what source is: true, the address of a slot holding the
// reference, as when reading a field; false, the reference itself, as when writing one. For value
// types source is the address of the data in both cases.
void ZentuTypeCopyValue(const ZentuType* type, void* destination, const void* source, bool dereference)
{
    if (ZentuTypeIsByRef(type))
    {
        // A by-ref value is the address itself, so the pointer is stored and nothing behind it is
        // read.
        std::memcpy(destination, &source, sizeof source);
        return;
    }
    ManagedClass* structClass = nullptr;
    const int32_t size = CopySize(type, &structClass);
    if (size == -1)
    {
        // A null source gives a null reference in either mode.
        const void* reference = source && dereference ? *static_cast<void* const*>(source) : source;
        std::memcpy(destination, &reference, sizeof reference);
        return;
    }
    const size_t bytes =
        size == -2 ? static_cast<size_t>(ZentuClassGetValueSize(structClass)) : static_cast<size_t>(size);
    // With no source the value becomes its default: an int destination gets 4 zero bytes.
    if (source)
        std::memcpy(destination, source, bytes);
    else
        std::memset(destination, 0, bytes);
}

// The caller's buffer must be large enough for the type: 8 bytes for a reference, the full value
// size for a struct. The object must not be null and the field must be an instance field, as
// neither is checked.
void ZentuFieldGetValue(ManagedObject* object, const ZentuField* field, void* value)
{
    ZentuTypeCopyValue(field->type, value, reinterpret_cast<uint8_t*>(object) + field->offset, true);
}

// For a field of a reference type, value is the object to store, not the address of a variable
// holding it. For an int field it points to the 4 bytes.
void ZentuFieldSetValue(ManagedObject* object, const ZentuField* field, void* value)
{
    ZentuTypeCopyValue(field->type, reinterpret_cast<uint8_t*>(object) + field->offset, value, false);
}

namespace
{

// A literal's constant, decoded into value (8 bytes or a string pointer); false when it has none.
bool ReadLiteral(const ZentuField* field, void* value)
{
    const ZentuDefaultValue* entry = ZentuFindFieldDefaultValue(field);
    // Index -1 stands for a constant without data, that is null; callers get the same false as for
    // a field with no entry.
    if (!entry || entry->dataIndex == -1)
        return false;
    size_t available = 0;
    const uint8_t* data = ZentuMetadataGetDefaultValueData(entry->dataIndex, &available);
    // Decoding goes by the type recorded with the constant, not by the field's declared type.
    const ZentuType* constantType = ZentuMetadataGetTypeFromTypeIndex(entry->typeIndex);
    return data && constantType && ZentuBlobReadConstant(ZentuTypeGetKind(constantType), data, available, value) == 0;
}

} // namespace

void ZentuFieldStaticGetValue(const ZentuField* field, void* value)
{
    if (ZentuFieldGetFlags(field) & kFieldLiteral)
    {
        // Zeroed first, so a numeric literal without a stored constant reads as 0.
        uint64_t constant[2] = {};
        ReadLiteral(field, constant);
        ZentuTypeCopyValue(field->type, value, constant, false);
        return;
    }
    // The class must be set up before its staticFields pointer is read.
    ZentuClassInit(field->parent);
    // Thread statics and classes without static storage give a null source, which the copy turns
    // into zeros or a null reference.
    const void* source = field->offset == -1 || !field->parent->staticFields
                             ? nullptr
                             : static_cast<uint8_t*>(field->parent->staticFields) + field->offset;
    ZentuTypeCopyValue(field->type, value, source, true);
}

// The object matters only for instance fields; literals and statics ignore it, so callers may pass
// null for them.
ManagedObject* ZentuFieldGetValueObject(const ZentuField* field, ManagedObject* object)
{
    ManagedClass* klass = ZentuClassFromType(field->type);
    const uint16_t flags = ZentuFieldGetFlags(field);
    if (flags & kFieldLiteral)
    {
        uint64_t constant[2] = {};
        if (!ReadLiteral(field, constant))
            return nullptr;
        const uint8_t kind = ZentuTypeGetKind(field->type);
        if (kind == kZentuTypeString)
        {
            // For a string, the decoded constant is the managed string pointer itself, held in the
            // first 8 bytes.
            ManagedObject* string;
            std::memcpy(&string, constant, sizeof string);
            return string;
        }
        // The only constant a field of another reference type can have is null.
        if (!ZentuClassIsValueType(klass))
            return nullptr;
        // Boxes with the field's class, so an enum literal comes back as its enum type rather than
        // as a plain integer.
        return ZentuBox(klass, constant);
    }
    void* source;
    if (flags & kFieldStatic)
    {
        if (field->offset == -1)
            return nullptr;
        ZentuClassInit(field->parent);
        // The static constructor has to run before the slot is read, or the caller would get the
        // value from before initialisation. The flag is loaded atomically because another thread
        // may be finishing the constructor.
        if ((ZentuClassLoadBits(field->parent) & kClassHasStaticConstructor) &&
            std::atomic_ref<int32_t>(field->parent->cctorFinished).load() == 0)
            ZentuRunClassConstructor(field->parent);
        source = static_cast<uint8_t*>(field->parent->staticFields) + field->offset;
    }
    else
    {
        if (!object)
            return nullptr;
        source = reinterpret_cast<uint8_t*>(object) + field->offset;
    }
    // Here source is the address of the slot, also when the field is of a reference type, so
    // ZentuBox does not receive the reference itself.
    return ZentuBox(klass, source);
}

const uint8_t* ZentuFieldGetRvaOrDefaultData(const ZentuField* field)
{
    // Either bit will do: a default constant or initial data mapped from the image. The length is
    // not reported; ZentuFieldGetRvaData gives it for mapped data.
    if (!(ZentuFieldGetFlags(field) & (kFieldHasDefault | kFieldHasRva)))
        return nullptr;
    return ZentuClassGetFieldDefaultValue(field, nullptr);
}

const uint8_t* ZentuFieldGetRvaData(const ZentuField* field, size_t* available)
{
    *available = 0;
    // The size was set to 0 above, so each null return below goes with an empty range.
    if (!(ZentuFieldGetFlags(field) & kFieldHasRva))
        return nullptr;
    const ZentuFieldDefaultValue* value = ZentuFindFieldDefaultValue(field);
    if (!value || value->dataIndex == -1)
        return nullptr;
    const uint8_t* data = ZentuMetadataGetDefaultValueData(value->dataIndex, nullptr);
    // The loader checked that the size lies within the data table.
    *available = static_cast<size_t>(value->dataSize);
    return data;
}

namespace
{

// Compares class identity: an attribute of a class derived from attributeClass does not count.
// Empty entries in the set are skipped, and an absent set means false.
bool SetHasExactly(int32_t customAttributeIndex, ManagedClass* attributeClass)
{
    const ZentuCustomAttributeSet* set = ZentuGetCustomAttributes(customAttributeIndex);
    if (!set)
        return false;
    for (int32_t i = 0; i < set->count; ++i)
        if (set->attributes[i] && set->attributes[i]->klass == attributeClass)
            return true;
    return false;
}

} // namespace

bool ZentuFieldHasAttribute(const ZentuField* field, ManagedClass* attributeClass)
{
    return SetHasExactly(field->customAttributeIndex, attributeClass);
}

bool ZentuMethodHasAttribute(const ZentuMethod* method, ManagedClass* attributeClass)
{
    return SetHasExactly(method->customAttributeIndex, attributeClass);
}

const char* ZentuMethodGetName(const ZentuMethod* method) { return method->name; }
const ZentuType* ZentuMethodGetReturnType(const ZentuMethod* method) { return method->returnType; }
ManagedClass* ZentuMethodGetDeclaringClass(const ZentuMethod* method) { return method->klass; }
uint32_t ZentuMethodGetParameterCount(const ZentuMethod* method) { return method->parametersCount; }
// Bit 0 marks a generic method, bit 1 an inflated one. They are independent: with bits equal to 3,
// both queries say true.
bool ZentuMethodIsGeneric(const ZentuMethod* method) { return (method->bits & 1u) != 0; }
bool ZentuMethodIsInflated(const ZentuMethod* method) { return (method->bits & 2u) != 0; }
bool ZentuMethodIsInstance(const ZentuMethod* method) { return !(method->flags & kMethodStatic); }

const ZentuType* ZentuMethodGetParameterType(const ZentuMethod* method, uint32_t index)
{
    // The index is unsigned, so a negative number converted by the caller becomes huge and gives
    // null as well.
    return index < method->parametersCount ? method->parameters[index].type : nullptr;
}

const uint8_t* ZentuMethodGetParameterDefaultValue(const ZentuMethod* method, const ZentuParameter* parameter,
                                                   const ZentuType** type, bool* isNull)
{
    *isNull = false;
    // A null return has two meanings, told apart by isNull: false, the parameter has no default
    // and type is left unwritten; true, the default is null and type is set.
    const ZentuDefaultValue* entry = ZentuFindParameterDefaultValue(method, parameter);
    if (!entry)
        return nullptr;
    *type = ZentuMetadataGetTypeFromTypeIndex(entry->typeIndex);
    if (entry->dataIndex == -1)
    {
        *isNull = true;
        return nullptr;
    }
    return ZentuMetadataGetDefaultValueData(entry->dataIndex, nullptr);
}

namespace
{

// A property's index parameters and their count; false when it has neither accessor.
bool IndexParameters(const ZentuProperty* property, const ZentuParameter** parameters, uint32_t* count)
{
    // The getter is preferred because its parameters are exactly the index parameters.
    if (property->get)
    {
        *parameters = property->get->parameters;
        *count = property->get->parametersCount;
        return true;
    }
    // A setter takes the assigned value last, which is not an index: for this[int, string] it has
    // 3 parameters and the count is 2. The test for zero keeps the unsigned subtraction from
    // wrapping round.
    if (property->set)
    {
        *parameters = property->set->parameters;
        *count = property->set->parametersCount ? property->set->parametersCount - 1u : 0u;
        return true;
    }
    return false;
}

} // namespace

// Compares index parameters only, not names or property types. A getter-only and a setter-only
// this[int] are equal: the first counts 1, the second 2 - 1 = 1.
bool ZentuPropertyIndexParametersEqual(const ZentuProperty* a, const ZentuProperty* b)
{
    const ZentuParameter* first = nullptr;
    const ZentuParameter* second = nullptr;
    uint32_t firstCount = 0, secondCount = 0;
    // A property without accessors has no index parameters.
    IndexParameters(a, &first, &firstCount);
    IndexParameters(b, &second, &secondCount);
    if (firstCount != secondCount)
        return false;
    for (uint32_t i = 0; i < firstCount; ++i)
    {
        // By-ref is compared apart from the class, so that int and ref int differ.
        if (ZentuTypeIsByRef(first[i].type) != ZentuTypeIsByRef(second[i].type))
            return false;
        if (ZentuClassFromType(first[i].type) != ZentuClassFromType(second[i].type))
            return false;
    }
    return true;
}

const char* ZentuImageGetName(const ZentuImage* image) { return image->name; }
const ZentuImage* ZentuImageGetCorlib() { return ZentuGetCorlibImage(); }

uint8_t ZentuTypeGetTypeKind(const ZentuType* type) { return ZentuTypeGetKind(type); }

// Does not check the kind: the type must be a type variable, or its data is not a generic
// parameter index.
const ZentuGenericParameter* ZentuTypeGetGenericParameter(const ZentuType* type)
{
    return ZentuMetadataGetGenericParameter(type->data.genericParameterIndex);
}

ManagedClass* ZentuTypeGetClassFromDefinition(const ZentuType* type)
{
    return ZentuClassFromTypeDefinitionIndex(type->data.typeDefinitionIndex);
}

namespace
{

// The definition class of a generic instance type.
ManagedClass* GenericDefinition(const ZentuType* type)
{
    return ZentuClassFromTypeDefinitionIndex(type->data.genericClass->typeDefinitionIndex);
}

// The underlying type of an enum class; null when the class is not an enum.
const ZentuType* EnumBase(ManagedClass* klass)
{
    if (!klass || !ZentuClassIsEnum(klass))
        return nullptr;
    ZentuClassInit(klass);
    // Null also when the element class is missing or is the enum itself;
    // ZentuTypeGetUnderlyingType then keeps the type it was given.
    return klass->elementClass && klass->elementClass != klass ? klass->elementClass->byvalType : nullptr;
}

} // namespace

// False for primitive kinds such as int, although they are value types, and for enums and by-refs.
bool ZentuTypeIsStruct(const ZentuType* type)
{
    if (ZentuTypeIsByRef(type))
        return false;
    switch (ZentuTypeGetKind(type))
    {
    case kZentuTypeValueType:
        return !ZentuTypeDefinitionIsEnum(type->data.typeDefinitionIndex);
    case kZentuTypeTypedByRef:
        return true;
    case kZentuTypeGenericInst:
        // An enum nested in a generic class is a generic instance too, hence the second test;
        // List<int>.Enumerator passes both.
        return ZentuGenericClassIsValueType(type->data.genericClass) &&
               !ZentuTypeDefinitionIsEnum(type->data.genericClass->typeDefinitionIndex);
    default:
        return false;
    }
}

bool ZentuTypeIsEnum(const ZentuType* type)
{
    return ZentuTypeGetKind(type) == kZentuTypeValueType && ZentuTypeDefinitionIsEnum(type->data.typeDefinitionIndex);
}

// Does not return null: what is not an enum, and each by-ref even to an enum, comes back
// unchanged. An enum based on byte gives the byte type.
const ZentuType* ZentuTypeGetUnderlyingType(const ZentuType* type)
{
    if (ZentuTypeIsByRef(type))
        return type;
    const ZentuType* base = nullptr;
    const uint8_t kind = ZentuTypeGetKind(type);
    if (kind == kZentuTypeValueType)
        base = EnumBase(ZentuTypeGetClassFromDefinition(type));
    else if (kind == kZentuTypeGenericInst)
        base = EnumBase(GenericDefinition(type));
    return base ? base : type;
}

bool ZentuGenericClassIsValueType(const ZentuGenericClass* genericClass)
{
    return ZentuTypeDefinitionIsValueType(genericClass->typeDefinitionIndex);
}

// Removes one array level: int[][] gives the class of int[]. A type that is not an array must hold
// a type definition index.
ManagedClass* ZentuTypeGetClassOrElementClass(const ZentuType* type)
{
    switch (ZentuTypeGetKind(type))
    {
    case kZentuTypeSzArray:
        return ZentuClassFromType(type->data.elementType);
    case kZentuTypeArray:
        return ZentuClassFromType(type->data.arrayShape->elementType);
    default:
        return ZentuTypeGetClassFromDefinition(type);
    }
}

namespace
{

bool IsCorlibSystemClass(const ZentuType* type, const char* name)
{
    const uint8_t kind = ZentuTypeGetKind(type);
    // Only these two kinds carry a type definition index to look up. Both are needed: DBNull is a
    // class, DateTime and Decimal are structs.
    if (kind != kZentuTypeValueType && kind != kZentuTypeClass)
        return false;
    const ManagedClass* klass = ZentuTypeGetClassFromDefinition(type);
    // The image test keeps out a class named System.Decimal from another assembly; the null test
    // keeps two null images from counting as a match.
    return klass && klass->image && klass->image == ZentuGetCorlibImage() &&
           std::strcmp(klass->namespaze, "System") == 0 && std::strcmp(klass->name, name) == 0;
}

} // namespace

bool ZentuTypeIsSystemDBNull(const ZentuType* type) { return IsCorlibSystemClass(type, "DBNull"); }
bool ZentuTypeIsSystemDateTime(const ZentuType* type) { return IsCorlibSystemClass(type, "DateTime"); }
bool ZentuTypeIsSystemDecimal(const ZentuType* type) { return IsCorlibSystemClass(type, "Decimal"); }

} // namespace zentu::vm
