// Transfer options, meta flags and the type names and shapes that the transfer kinds share.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

// Transfer options: one bit set carried by every transfer object.
enum TransferInstructionFlags : uint32_t
{
    kNoTransferInstructionFlags = 0,
    kReadWriteFromSerializedFile = 0x1,
    kIgnoreTypeTreeIndexFlags = 0x20, // type-tree kind: nodes flagged 0x1000 get no index
    kLoadedFromSerializedFile = 0x100,
    kSwapEndianess = 0x200,
    kSkipOwnerReference = 0x4000, // components skip m_GameObject (in-memory copies)
    kThreadedDeserialization = 0x800000,
    kIsBuiltinResourcesFile = 0x1000000,
};

// Meta flags of one serialized field.
enum TransferMetaFlags : int32_t
{
    kNoTransferFlags = 0,
    kStrongPPtrMask = 0x40,    // reference followed when collecting dependencies
    kIgnoreIndexFlag = 0x1000, // no index with option 0x20
    kAlignBytesFlag = 0x4000,  // the binary form aligns right after this field
    kAnyChildUsesAlignBytesFlag = 0x8000,
};

template <class T>
struct IsSerializeVector : std::false_type
{
};
template <class T, class A>
struct IsSerializeVector<std::vector<T, A>> : std::true_type
{
};

// Values copied as their bytes; arrays of them are read and written as one copy. A plain struct can
// opt in by specialising this.
template <class T>
struct IsPlainSerializable : std::bool_constant<std::is_arithmetic_v<T> || std::is_enum_v<T>>
{
};

// The type name a field of C++ type T has in a type tree.
template <class T>
struct SerializeTypeName
{
    static std::string Get() { return T::GetTypeString(); }
};
#define VORNA_SERIALIZE_TYPE_NAME(type, text)                                                                          \
    template <>                                                                                                        \
    struct SerializeTypeName<type>                                                                                     \
    {                                                                                                                  \
        static std::string Get() { return text; }                                                                      \
    }
VORNA_SERIALIZE_TYPE_NAME(bool, "bool");
VORNA_SERIALIZE_TYPE_NAME(char, "char");
VORNA_SERIALIZE_TYPE_NAME(int8_t, "SInt8");
VORNA_SERIALIZE_TYPE_NAME(uint8_t, "UInt8");
VORNA_SERIALIZE_TYPE_NAME(int16_t, "SInt16");
VORNA_SERIALIZE_TYPE_NAME(uint16_t, "UInt16");
VORNA_SERIALIZE_TYPE_NAME(int32_t, "int");
VORNA_SERIALIZE_TYPE_NAME(uint32_t, "unsigned int");
VORNA_SERIALIZE_TYPE_NAME(int64_t, "SInt64");
VORNA_SERIALIZE_TYPE_NAME(uint64_t, "UInt64");
VORNA_SERIALIZE_TYPE_NAME(float, "float");
VORNA_SERIALIZE_TYPE_NAME(double, "double");
VORNA_SERIALIZE_TYPE_NAME(std::string, "string");
template <class T, class A>
struct SerializeTypeName<std::vector<T, A>>
{
    static std::string Get() { return "vector"; }
};
