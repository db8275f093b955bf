// Record layouts of the metadata file "global-metadata.dat", shared by its writer and its loader.
// All numbers are little-endian; every index is a signed 32-bit number and -1 means none.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zentu::vm
{

constexpr uint32_t kMetadataHeaderSize = 192;

// Where each table's (offset, size) pair sits in the header. Sizes are in bytes except for the two
// default-value tables, which give a number of records. Size words the runtime does not otherwise read
// are written by the generator and checked by the loader; words 0x00 and 0x04 hold the build hash.
enum MetadataTable : int
{
    kTableStringLiterals,
    kTableStringLiteralData,
    kTableStrings,
    kTableEvents,
    kTableProperties,
    kTableMethods,
    kTableParameterDefaultValues,
    kTableFieldDefaultValues,
    kTableDefaultValueData,
    kTableParameters,
    kTableFields,
    kTableGenericParameters,
    kTableGenericContainers,
    kTableNestedTypes,
    kTableInterfaces,
    kTableVTableMethods,
    kTableInterfaceOffsets,
    kTableTypeDefinitions,
    kTableGenericContextEntries,
    kTableImages,
    kTableAssemblies,
    kMetadataTableCount
};

struct MetadataTableInfo
{
    const char* name;
    uint32_t offsetWord; // header offset of the table's offset
    uint32_t sizeWord;   // header offset of its size (or count)
    uint32_t recordSize; // 1 for byte heaps
    bool sizeIsCount;    // the size word counts records
};

constexpr MetadataTableInfo kMetadataTables[kMetadataTableCount] = {
    {"string literals", 0x08, 0x0c, 8, false},
    {"string literal data", 0x10, 0x14, 1, false},
    {"string heap", 0x18, 0x1c, 1, false},
    {"events", 0x20, 0x24, 24, false},
    {"properties", 0x28, 0x2c, 20, false},
    {"methods", 0x30, 0x34, 56, false},
    {"parameter default values", 0x38, 0x3c, 12, true},
    {"field default values", 0x40, 0x44, 16, true},
    {"default value data", 0x48, 0x4c, 1, false},
    {"parameters", 0x58, 0x5c, 16, false},
    {"fields", 0x60, 0x64, 12, false},
    {"generic parameters", 0x68, 0x6c, 16, false},
    {"generic containers", 0x78, 0x7c, 16, false},
    {"nested types", 0x80, 0x84, 4, false},
    {"interfaces", 0x88, 0x8c, 4, false},
    {"vtable methods", 0x90, 0x94, 4, false},
    {"interface offsets", 0x98, 0x9c, 8, false},
    {"type definitions", 0xa0, 0xa4, 108, false},
    {"generic context entries", 0xa8, 0xac, 8, false},
    {"images", 0xb0, 0xb4, 20, false},
    {"assemblies", 0xb8, 0xbc, 60, false},
};

constexpr uint32_t kMetadataBuildHashLowWord = 0x00;
constexpr uint32_t kMetadataBuildHashHighWord = 0x04;

struct ZentuStringLiteral
{
    int32_t length;    // bytes of UTF-8, not NUL-terminated
    int32_t dataIndex; // into the string literal data
};

// Type definition bits.
enum : uint32_t
{
    kTypeDefValueType = 1u << 0,
    kTypeDefEnum = 1u << 1,
    kTypeDefHasFinalizer = 1u << 2,
    kTypeDefHasCctor = 1u << 3,
    kTypeDefBlittable = 1u << 4,
    kTypeDefPackingShift = 5,
    kTypeDefPackingMask = 0xfu << 5,
};

struct ZentuTypeDefinition
{
    int32_t nameIndex;
    int32_t namespaceIndex;
    int32_t customAttributeIndex;
    int32_t byvalTypeIndex;
    int32_t byrefTypeIndex;
    int32_t declaringTypeIndex;
    int32_t parentIndex;
    int32_t elementTypeIndex;
    int32_t rgctxStartIndex;
    int32_t rgctxCount;
    int32_t genericContainerIndex;
    int32_t notRead44;
    int32_t notRead48;
    uint32_t flags;
    int32_t fieldStart;
    int32_t methodStart;
    int32_t eventStart;
    int32_t propertyStart;
    int32_t nestedTypesStart;
    int32_t interfacesStart;
    int32_t vtableStart;
    int32_t interfaceOffsetsStart;
    uint16_t methodCount;
    uint16_t propertyCount;
    uint16_t fieldCount;
    uint16_t eventCount;
    uint16_t nestedTypeCount;
    uint16_t vtableCount;
    uint16_t interfacesCount;
    uint16_t interfaceOffsetsCount;
    uint32_t bitfield;
};
static_assert(sizeof(ZentuTypeDefinition) == 108);

// Packing code 1..8 gives 1 << (code - 1) bytes; 0 and any other value give the default (0).
constexpr uint8_t ZentuTypeDefinitionPackingSize(uint32_t bitfield)
{
    uint32_t code = (bitfield & kTypeDefPackingMask) >> kTypeDefPackingShift;
    return (code >= 1 && code <= 8) ? static_cast<uint8_t>(1u << (code - 1)) : 0;
}

struct ZentuMethodDefinition
{
    int32_t nameIndex;
    int32_t declaringType;
    int32_t returnType;
    int32_t parameterStart;
    int32_t customAttributeIndex;
    int32_t genericContainerIndex;
    int32_t methodIndex;
    int32_t invokerIndex;
    int32_t delegateWrapperIndex;
    int32_t rgctxStartIndex;
    int32_t rgctxCount;
    int32_t token;
    uint16_t flags;
    uint16_t iflags;
    uint16_t slot;
    uint16_t parameterCount;
};
static_assert(sizeof(ZentuMethodDefinition) == 56);

struct ZentuParameterDefinition
{
    int32_t nameIndex;
    int32_t token;
    int32_t customAttributeIndex;
    int32_t typeIndex;
};
static_assert(sizeof(ZentuParameterDefinition) == 16);

struct ZentuFieldDefinition
{
    int32_t nameIndex;
    int32_t typeIndex;
    int32_t customAttributeIndex;
};
static_assert(sizeof(ZentuFieldDefinition) == 12);

struct ZentuPropertyDefinition
{
    int32_t nameIndex;
    int32_t get; // relative to the declaring type's first method; -1 = none
    int32_t set;
    uint32_t attrs;
    int32_t customAttributeIndex;
};
static_assert(sizeof(ZentuPropertyDefinition) == 20);

struct ZentuEventDefinition
{
    int32_t nameIndex;
    int32_t typeIndex;
    int32_t add; // relative to the declaring type's first method; -1 = none
    int32_t remove;
    int32_t raise;
    int32_t customAttributeIndex;
};
static_assert(sizeof(ZentuEventDefinition) == 24);

// Shared by field and parameter default values.
struct ZentuDefaultValue
{
    int32_t ownerIndex; // field or parameter index
    int32_t typeIndex;
    int32_t dataIndex; // into the default value data; -1 = none
};
static_assert(sizeof(ZentuDefaultValue) == 12);

// A field's default value or static data: the three words above, then the byte size of its data (0 when
// the data index is -1). Static data has no other bound: the array initialiser copies no more than this.
struct ZentuFieldDefaultValue : ZentuDefaultValue
{
    int32_t dataSize;
};
static_assert(sizeof(ZentuFieldDefaultValue) == 16);

struct ZentuGenericContainer
{
    int32_t ownerIndex; // type definition or method definition index
    int32_t typeArgc;
    int32_t isMethod;
    int32_t genericParameterStart;
};
static_assert(sizeof(ZentuGenericContainer) == 16);

struct ZentuGenericParameter
{
    int32_t ownerIndex; // generic container index
    int32_t nameIndex;
    int32_t notRead8;
    int32_t notRead12;
};
static_assert(sizeof(ZentuGenericParameter) == 16);

struct ZentuInterfaceOffsetPair
{
    int32_t interfaceTypeIndex;
    int32_t offset;
};
static_assert(sizeof(ZentuInterfaceOffsetPair) == 8);

enum : int32_t
{
    kRgctxType = 1,
    kRgctxClass = 2,
    kRgctxMethod = 3
};

struct ZentuRgctxDefinition
{
    int32_t kind;  // 1 type, 2 class of a type, 3 method
    int32_t index; // type index, or generic method record index for kind 3
};
static_assert(sizeof(ZentuRgctxDefinition) == 8);

struct ZentuImageDefinition
{
    int32_t nameIndex;
    int32_t assemblyIndex;
    int32_t typeStart;
    int32_t typeCount;
    int32_t token; // carried with the image, not read by the runtime
};
static_assert(sizeof(ZentuImageDefinition) == 20);

struct ZentuAssemblyDefinition
{
    int32_t imageIndex;
    int32_t customAttributeIndex;
    int32_t nameIndex;
    int32_t cultureIndex; // -1 = neutral
    uint8_t notRead16[16];
    uint32_t flags; // 0x100 retargetable
    int32_t major;
    int32_t minor;
    int32_t build;
    int32_t revision;
    uint8_t publicKeyToken[8]; // a first byte of 0 means none
};
static_assert(sizeof(ZentuAssemblyDefinition) == 60);

// A method token: bit 31 marks a generic method record reference; low 31 bits 0 is the null token.
constexpr uint32_t kMethodTokenGenericBit = 0x80000000u;

} // namespace zentu::vm
