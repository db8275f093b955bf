// What a serialized script field is, chosen once per field by one rule for all transfer kinds, and the
// table of converters each kind supplies for those field kinds.
#pragma once

#include <cstdint>

#include "Runtime/Mono/Serialization/SerializationCommands.h"

// Named by the type-tree type of their converter.
enum ScriptFieldKind : int32_t
{
    kFieldUInt8 = 0, // bool, byte, byte-based enums
    kFieldSInt8,
    kFieldUInt16, // ushort, char
    kFieldSInt16,
    kFieldInt, // int, int-based enums
    kFieldUnsignedInt,
    kFieldSInt64,
    kFieldUInt64,
    kFieldFloat,
    kFieldDouble,
    kFieldString,
    kFieldVector3,
    kFieldVector2,
    kFieldVector4,
    kFieldRect,
    kFieldQuaternion,
    kFieldMatrix4x4,
    kFieldBounds,
    kFieldColor,
    kFieldColor32,
    kFieldBitField,
    kFieldAnimationCurve,
    kFieldGradient,
    kFieldRectOffset,
    kFieldGUIStyle,
    kFieldObjectReference,
    kScriptFieldKindCount,
};

// The type-tree type name of a value kind ("UInt8" ... "BitField"); null for the other kinds.
const char* ScriptFieldKindTypeName(ScriptFieldKind kind);
// The stream and memory width of a value kind (1, 2, 4, 8, 12, 16, 24 or 64 bytes); 0 for the others.
int32_t ScriptFieldKindValueSize(ScriptFieldKind kind);
// 1- and 2-byte kinds are followed by an align in the stream.
inline bool ScriptFieldKindAligns(ScriptFieldKind kind) { return kind <= kFieldSInt16; }

// The converters of one transfer kind. A null entry: the kind cannot transfer that field kind, and the
// field gets no command.
struct ScriptTransferConverters
{
    SerializationConverter single[kScriptFieldKindCount];
    SerializationConverter array[kScriptFieldKindCount];
    SerializationConverter arrayCommand;
    SerializationConverter nestedObject;
    SerializationConverter nestedArray;
    SerializationConverter beforeCallback;
    SerializationConverter afterCallback;
};

const ScriptTransferConverters& GetScriptReadConverters();
const ScriptTransferConverters& GetScriptWriteConverters();
const ScriptTransferConverters& GetScriptTypeTreeConverters();
const ScriptTransferConverters& GetScriptRemapConverters();

// Shared helpers of the kinds' converters.
// Whether the object is an instance of the class (the class itself or a subclass).
bool ScriptingObjectIsInstanceOfClass(ScriptingObjectPtr object, ScriptingClassRecord klass);
// The managed object of an instance id for a transfer, null when it is not an instance of the class.
ScriptingObjectPtr ScriptingObjectForTransfer(int32_t instanceID, ScriptingClassRecord klass, uint32_t transferFlags);
// Runs a callback command on the context's target (nothing without one).
void InvokeSerializationCallback(const SerializationCommand& command, ScriptTransferContext& context);
