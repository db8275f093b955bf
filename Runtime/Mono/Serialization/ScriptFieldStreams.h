// The binary stream forms the read and write kinds share: values, counts, strings and the resource-image
// branch of arrays.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "Runtime/Mono/Serialization/ScriptFieldKinds.h"
#include "Runtime/Serialize/BinaryTransfer.h"

constexpr int32_t ScriptFieldKindValueSizeOf(ScriptFieldKind kind)
{
    switch (kind)
    {
    case kFieldUInt8:
    case kFieldSInt8:
        return 1;
    case kFieldUInt16:
    case kFieldSInt16:
        return 2;
    case kFieldInt:
    case kFieldUnsignedInt:
    case kFieldFloat:
    case kFieldColor32:
    case kFieldBitField:
        return 4;
    case kFieldSInt64:
    case kFieldUInt64:
    case kFieldDouble:
    case kFieldVector2:
        return 8;
    case kFieldVector3:
        return 12;
    case kFieldVector4:
    case kFieldRect:
    case kFieldQuaternion:
    case kFieldColor:
        return 16;
    case kFieldBounds:
        return 24;
    case kFieldMatrix4x4:
        return 64;
    default:
        return 0;
    }
}

// The kinds whose values are plain bytes in the field.
using ScriptValueKindList =
    std::integer_sequence<ScriptFieldKind, kFieldUInt8, kFieldSInt8, kFieldUInt16, kFieldSInt16, kFieldInt,
                          kFieldUnsignedInt, kFieldSInt64, kFieldUInt64, kFieldFloat, kFieldDouble, kFieldVector3,
                          kFieldVector2, kFieldVector4, kFieldRect, kFieldQuaternion, kFieldMatrix4x4, kFieldBounds,
                          kFieldColor, kFieldColor32, kFieldBitField>;
constexpr ScriptValueKindList ScriptValueKinds() { return {}; }

template <int32_t N>
struct ScriptValueBytes
{
    uint8_t bytes[N];
};

// A Matrix4x4 is stored row by row; the managed struct holds it column by column.
inline void TransposeMatrix(const float* in, float* out)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            out[column * 4 + row] = in[row * 4 + column];
}

template <ScriptFieldKind Kind>
void ReadScriptValue(BinaryReadTransfer& transfer, uint8_t* destination)
{
    constexpr int32_t kSize = ScriptFieldKindValueSizeOf(Kind);
    ScriptValueBytes<kSize> value;
    transfer.GetCursor().Read(value);
    if constexpr (Kind == kFieldMatrix4x4)
    {
        float stored[16], columns[16];
        std::memcpy(stored, value.bytes, sizeof(stored));
        TransposeMatrix(stored, columns);
        std::memcpy(destination, columns, sizeof(columns));
    }
    else
        std::memcpy(destination, value.bytes, kSize);
}

template <ScriptFieldKind Kind>
void WriteScriptValue(BinaryWriteTransfer& transfer, const uint8_t* source)
{
    constexpr int32_t kSize = ScriptFieldKindValueSizeOf(Kind);
    ScriptValueBytes<kSize> value;
    if constexpr (Kind == kFieldMatrix4x4)
    {
        float columns[16], stored[16];
        std::memcpy(columns, source, sizeof(columns));
        // Transposing is its own inverse.
        TransposeMatrix(columns, stored);
        std::memcpy(value.bytes, stored, sizeof(stored));
    }
    else
        std::memcpy(value.bytes, source, kSize);
    transfer.GetCursor().Write(value);
}

// Reads an element count. A negative count, or one whose elements (at least minimumElementBytes each)
// cannot fit in the bytes left, is refused before anything is sized from it: the cursor's range check
// reports it (and the read stays failed) and the count reads as 0.
int32_t ReadScriptCount(BinaryReadTransfer& transfer, int64_t minimumElementBytes);
// Int32 byte count, UTF-8 bytes, align; the text is cut at its first NUL. A string kept in the resource
// image gives the empty text.
void ReadScriptString(BinaryReadTransfer& transfer, std::string& text);
// The text cut at its first NUL, as Int32 byte count and bytes, then align.
void WriteScriptString(BinaryWriteTransfer& transfer, const std::string& text);
// When the transfer's next array comes from the resource image: consumes the element count and byte
// offset, checks the image holds the data, clears the flag and returns true (nothing else is read).
bool ConsumeResourceImageArray(BinaryReadTransfer& transfer, int64_t elementSize);

// The engine classes' converters (AnimationCurve, Gradient, RectOffset, GUIStyle) that exist.
void AddEngineTypeReadConverters(ScriptTransferConverters& converters);
void AddEngineTypeWriteConverters(ScriptTransferConverters& converters);
void AddEngineTypeTypeTreeConverters(ScriptTransferConverters& converters);
void AddEngineTypeRemapConverters(ScriptTransferConverters& converters);
// Runs the managed style's "InternalOnAfterDeserialize" (looked up by name each time); nothing when the
// style is null or has no such method; an exception it throws is logged.
void InvokeGUIStyleAfterDeserialize(ScriptingObjectPtr style);
