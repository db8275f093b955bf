// The runtime's type record: one use of a type in a signature (kind, attributes, by-reference).
#pragma once

#include <cstdint>

namespace zentu::vm
{

struct ZentuType;
struct ZentuGenericClass;
struct ManagedClass;

// ECMA-335 element-type codes, as held in bits 16-23 of a type's attribute word.
enum ZentuTypeKind : uint8_t
{
    kZentuTypeEnd = 0x00,
    kZentuTypeVoid = 0x01,
    kZentuTypeBoolean = 0x02,
    kZentuTypeChar = 0x03,
    kZentuTypeI1 = 0x04,
    kZentuTypeU1 = 0x05,
    kZentuTypeI2 = 0x06,
    kZentuTypeU2 = 0x07,
    kZentuTypeI4 = 0x08,
    kZentuTypeU4 = 0x09,
    kZentuTypeI8 = 0x0a,
    kZentuTypeU8 = 0x0b,
    kZentuTypeR4 = 0x0c,
    kZentuTypeR8 = 0x0d,
    kZentuTypeString = 0x0e,
    kZentuTypePtr = 0x0f,
    kZentuTypeByRef = 0x10,
    kZentuTypeValueType = 0x11,
    kZentuTypeClass = 0x12,
    kZentuTypeVar = 0x13,
    kZentuTypeArray = 0x14,
    kZentuTypeGenericInst = 0x15,
    kZentuTypeTypedByRef = 0x16,
    kZentuTypeI = 0x18,
    kZentuTypeU = 0x19,
    kZentuTypeFnPtr = 0x1b,
    kZentuTypeObject = 0x1c,
    kZentuTypeSzArray = 0x1d,
    kZentuTypeMVar = 0x1e,
};

// Shape of a bounded or multi-dimensional array type (kind 20).
struct ZentuArrayShape
{
    const ZentuType* elementType;
    uint8_t rank;
};

// 16 bytes: data by kind, then the attribute word.
struct ZentuType
{
    union
    {
        int32_t typeDefinitionIndex;       // kinds 17, 18
        const ZentuType* elementType;      // kinds 15, 29
        const ZentuArrayShape* arrayShape; // kind 20
        ZentuGenericClass* genericClass;   // kind 21
        int32_t genericParameterIndex;     // kinds 19, 30
        const void* raw;
    } data;
    // Bits 0-15 field or parameter attributes, 16-23 kind, 30 by-reference.
    uint32_t attrs;
};
static_assert(sizeof(ZentuType) == 16, "ZentuType is 16 bytes");

constexpr uint32_t kZentuTypeByRefBit = 1u << 30;

inline uint8_t ZentuTypeGetKind(const ZentuType* type) { return static_cast<uint8_t>(type->attrs >> 16); }
inline uint16_t ZentuTypeGetAttrs(const ZentuType* type) { return static_cast<uint16_t>(type->attrs); }
inline bool ZentuTypeIsByRef(const ZentuType* type) { return (type->attrs & kZentuTypeByRefBit) != 0; }
constexpr uint32_t ZentuTypeAttrWord(uint8_t kind, uint16_t attrs = 0, bool byRef = false)
{
    return static_cast<uint32_t>(attrs) | (static_cast<uint32_t>(kind) << 16) | (byRef ? kZentuTypeByRefBit : 0u);
}

} // namespace zentu::vm
