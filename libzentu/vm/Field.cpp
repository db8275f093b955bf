// Field queries and values, method queries, and the copy of a value by its type's kind.
#include "libzentu/vm/Field.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "libzentu/vm/BlobConstant.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Invoke.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/MetadataFormat.h"
#include "libzentu/vm/Object.h"

namespace zentu::vm {
namespace {

constexpr uint16_t kFieldStatic = 0x10;
constexpr uint16_t kFieldLiteral = 0x40;
constexpr uint16_t kFieldHasRva = 0x100;
constexpr uint16_t kFieldHasDefault = 0x8000;
constexpr uint16_t kMethodStatic = 0x10;

// Bytes the kind copies: 0 for nothing, -1 for a reference, -2 for a struct's value size.
int32_t CopySize(const ZentuType* type, ManagedClass** structClass)
{
    uint8_t kind = ZentuTypeGetKind(type);
    if (kind == kZentuTypeGenericInst) {
        ManagedClass* klass = ZentuClassFromType(type);
        kind = ZentuClassIsValueType(klass) ? kZentuTypeValueType : kZentuTypeClass;
        if (kind == kZentuTypeValueType) {
            *structClass = klass;
            return -2;
        }
    }
    switch (kind) {
    case kZentuTypeBoolean: case kZentuTypeI1: case kZentuTypeU1: return 1;
    case kZentuTypeChar: case kZentuTypeI2: case kZentuTypeU2: return 2;
    case kZentuTypeI4: case kZentuTypeU4: case kZentuTypeR4: return 4;
    case kZentuTypeI8: case kZentuTypeU8: case kZentuTypeR8: case kZentuTypeI: case kZentuTypeU: return 8;
    case kZentuTypeString: case kZentuTypeClass: case kZentuTypeArray: case kZentuTypeObject: case kZentuTypeSzArray:
    case kZentuTypePtr: case kZentuTypeFnPtr: return -1;
    case kZentuTypeValueType: {
        ManagedClass* klass = ZentuClassFromType(type);
        ZentuClassInit(klass);
        if (ZentuClassIsEnum(klass) && klass->elementClass && klass->elementClass != klass)
            return CopySize(klass->elementClass->byvalType, structClass);
        *structClass = klass;
        return -2;
    }
    default: return 0;
    }
}

} // namespace

uint16_t ZentuFieldGetFlags(const ZentuField* field) { return ZentuTypeGetAttrs(field->type); }
int32_t ZentuFieldGetOffset(const ZentuField* field) { return field->offset; }
bool ZentuFieldIsInstance(const ZentuField* field) { return !(ZentuFieldGetFlags(field) & kFieldStatic); }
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

void ZentuTypeCopyValue(const ZentuType* type, void* destination, const void* source, bool dereference)
{
    if (ZentuTypeIsByRef(type)) {
        std::memcpy(destination, &source, sizeof source);
        return;
    }
    ManagedClass* structClass = nullptr;
    const int32_t size = CopySize(type, &structClass);
    if (size == -1) {
        const void* reference = source && dereference ? *static_cast<void* const*>(source) : source;
        std::memcpy(destination, &reference, sizeof reference);
        return;
    }
    const size_t bytes = size == -2 ? static_cast<size_t>(ZentuClassGetValueSize(structClass)) : static_cast<size_t>(size);
    if (source)
        std::memcpy(destination, source, bytes);
    else
        std::memset(destination, 0, bytes);
}

void ZentuFieldGetValue(ManagedObject* object, const ZentuField* field, void* value)
{
    ZentuTypeCopyValue(field->type, value, reinterpret_cast<uint8_t*>(object) + field->offset, true);
}

void ZentuFieldSetValue(ManagedObject* object, const ZentuField* field, void* value)
{
    ZentuTypeCopyValue(field->type, reinterpret_cast<uint8_t*>(object) + field->offset, value, false);
}

namespace {

// A literal's constant, decoded into value (8 bytes or a string pointer); false when it has none.
bool ReadLiteral(const ZentuField* field, void* value)
{
    const ZentuDefaultValue* entry = ZentuFindFieldDefaultValue(field);
    if (!entry || entry->dataIndex == -1)
        return false;
    size_t available = 0;
    const uint8_t* data = ZentuMetadataGetDefaultValueData(entry->dataIndex, &available);
    const ZentuType* constantType = ZentuMetadataGetTypeFromTypeIndex(entry->typeIndex);
    return data && constantType && ZentuBlobReadConstant(ZentuTypeGetKind(constantType), data, available, value) == 0;
}

} // namespace

void ZentuFieldStaticGetValue(const ZentuField* field, void* value)
{
    if (ZentuFieldGetFlags(field) & kFieldLiteral) {
        uint64_t constant[2] = {};
        ReadLiteral(field, constant);
        ZentuTypeCopyValue(field->type, value, constant, false);
        return;
    }
    ZentuClassInit(field->parent);
    const void* source = field->offset == -1 || !field->parent->staticFields
                             ? nullptr
                             : static_cast<uint8_t*>(field->parent->staticFields) + field->offset;
    ZentuTypeCopyValue(field->type, value, source, true);
}

ManagedObject* ZentuFieldGetValueObject(const ZentuField* field, ManagedObject* object)
{
    ManagedClass* klass = ZentuClassFromType(field->type);
    const uint16_t flags = ZentuFieldGetFlags(field);
    if (flags & kFieldLiteral) {
        uint64_t constant[2] = {};
        if (!ReadLiteral(field, constant))
            return nullptr;
        const uint8_t kind = ZentuTypeGetKind(field->type);
        if (kind == kZentuTypeString) {
            ManagedObject* string;
            std::memcpy(&string, constant, sizeof string);
            return string;
        }
        if (!ZentuClassIsValueType(klass))
            return nullptr;
        return ZentuBox(klass, constant);
    }
    void* source;
    if (flags & kFieldStatic) {
        if (field->offset == -1)
            return nullptr;
        ZentuClassInit(field->parent);
        if ((ZentuClassLoadBits(field->parent) & kClassHasStaticConstructor) &&
            std::atomic_ref<int32_t>(field->parent->cctorFinished).load() == 0)
            ZentuRunClassConstructor(field->parent);
        source = static_cast<uint8_t*>(field->parent->staticFields) + field->offset;
    } else {
        if (!object)
            return nullptr;
        source = reinterpret_cast<uint8_t*>(object) + field->offset;
    }
    return ZentuBox(klass, source);
}

const uint8_t* ZentuFieldGetRvaOrDefaultData(const ZentuField* field)
{
    if (!(ZentuFieldGetFlags(field) & (kFieldHasDefault | kFieldHasRva)))
        return nullptr;
    return ZentuClassGetFieldDefaultValue(field, nullptr);
}

namespace {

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

bool ZentuMethodIsInstance(const ZentuMethod* method) { return !(method->flags & kMethodStatic); }

const ZentuType* ZentuMethodGetParameterType(const ZentuMethod* method, uint32_t index)
{
    return index < method->parametersCount ? method->parameters[index].type : nullptr;
}

const uint8_t* ZentuMethodGetParameterDefaultValue(const ZentuMethod* method, const ZentuParameter* parameter,
                                                   const ZentuType** type, bool* isNull)
{
    *isNull = false;
    const ZentuDefaultValue* entry = ZentuFindParameterDefaultValue(method, parameter);
    if (!entry)
        return nullptr;
    *type = ZentuMetadataGetTypeFromTypeIndex(entry->typeIndex);
    if (entry->dataIndex == -1) {
        *isNull = true;
        return nullptr;
    }
    return ZentuMetadataGetDefaultValueData(entry->dataIndex, nullptr);
}

} // namespace zentu::vm
