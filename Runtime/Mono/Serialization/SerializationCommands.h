// The compiled form of a script class's serialized fields: one fixed-size command per field (a converter
// and the field's data), the lists of the four transfer kinds, the per-class cache that holds them, and
// the context a converter works on. Built once per class; read-only (and shared across threads) after.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Mono/ScriptingRuntime.h"

namespace zentu::vm
{
struct ManagedArray;
struct ZentuField;
struct ZentuMethod;
struct ZentuType;
} // namespace zentu::vm

struct CommonScriptingClasses;

// Names a command list: the transfer kind's code and the references-only option.
struct ScriptTransferKey
{
    uint8_t kind = 0;
    uint8_t referencesOnly = 0;

    uint16_t AsValue() const { return static_cast<uint16_t>(kind | (referencesOnly << 8)); }
    bool operator==(const ScriptTransferKey& other) const
    {
        return kind == other.kind && referencesOnly == other.referencesOnly;
    }
};
inline constexpr ScriptTransferKey kScriptReadKey{1, 0};
inline constexpr ScriptTransferKey kScriptWriteKey{3, 0};
inline constexpr ScriptTransferKey kScriptTypeTreeKey{6, 0};
inline constexpr ScriptTransferKey kScriptRemapKey{7, 1};

// Every script field carries this meta flag; bool fields add kScriptBoolMetaFlag.
constexpr int32_t kScriptFieldMetaFlag = 0x800;
constexpr int32_t kScriptBoolMetaFlag = 0x100;

// Element-type codes of the runtime's types that the serialization tests.
enum ScriptTypeKind : int32_t
{
    kScriptKindBoolean = 2,
    kScriptKindChar = 3,
    kScriptKindSByte = 4,
    kScriptKindByte = 5,
    kScriptKindInt16 = 6,
    kScriptKindUInt16 = 7,
    kScriptKindInt32 = 8,
    kScriptKindUInt32 = 9,
    kScriptKindInt64 = 10,
    kScriptKindUInt64 = 11,
    kScriptKindSingle = 12,
    kScriptKindDouble = 13,
    kScriptKindString = 14,
    kScriptKindValueType = 17,
    kScriptKindClass = 18,
    kScriptKindGenericInstance = 21,
    kScriptKindArray = 29,
};

// The size of the managed object header; a struct stored inline has none.
constexpr int32_t kScriptObjectHeaderSize = 16;

struct ScriptTransferContext;
struct SerializationCommand;
using SerializationConverter = void (*)(const SerializationCommand& command, ScriptTransferContext& context);

struct SerializationCommand
{
    SerializationConverter converter = nullptr;
    // Array and list commands: the converter of the whole array of elements.
    SerializationConverter elementConverter = nullptr;
    const zentu::vm::ZentuField* field = nullptr;
    // Owned by the runtime.
    const char* name = nullptr;
    // The simple name of the field's class; for an array of nested objects the element class's.
    const char* typeName = nullptr;
    ScriptingClassRecord fieldClass = nullptr;
    int32_t typeKind = 0;
    // Counted from the start of an object, header included.
    int32_t offset = 0;
    int32_t metaFlags = 0;
    // The field's own class and kind for a plain command, the element's for an array command.
    ScriptingClassRecord selectorClass = nullptr;
    int32_t selectorKind = 0;
    // Nested-object and nested-array commands: the number of sub-commands that follow.
    int32_t subCommandCount = 0;
    // The fewest stream bytes this command's own value takes (sub-commands not counted).
    int32_t streamBytes = 0;
    // Nested arrays: the fewest stream bytes one element takes (counts are checked against it).
    int32_t minimumElementBytes = 0;
    uint8_t isNestedArray = 0;
    // Callback commands.
    ScriptingMethod callback;
    uint8_t runsBefore = 0;
    uint8_t runsAfter = 0;
};

struct SerializationCommandList
{
    std::vector<SerializationCommand> commands;
    // Set once the depth-limit message has been logged for the class.
    uint8_t depthLimitReported = 0;
};

// The four lists of one script class, reached from its MonoScriptCache; published once, never rebuilt.
struct ScriptCommandCache
{
    static constexpr int kCapacity = 7;
    struct Entry
    {
        ScriptTransferKey key;
        SerializationCommandList list;
    };
    int count = 0;
    Entry entries[kCapacity];

    // Linear search on both key bytes; null when absent.
    const SerializationCommandList* Find(ScriptTransferKey key) const;
};

// The (array, length) pair through which element converters read and replace an array. Length -1: none.
// For a list the length is the list's count.
struct ArraySlot
{
    zentu::vm::ManagedArray* array = nullptr;
    int32_t length = -1;
};

struct ScriptCommandCursor
{
    const SerializationCommand* first = nullptr;
    const SerializationCommand* current = nullptr;
    const SerializationCommand* end = nullptr;
    int32_t left = 0;
};

struct ScriptTransferContext
{
    // 1 when the base is a managed object, 0 when it is a struct's storage inside another object.
    uint8_t isObject = 1;
    // Null where there is no target (type trees of array elements, objects that could not be made).
    uint8_t* base = nullptr;
    ScriptingClassRecord klass = nullptr;
    ScriptCommandCursor cursor;
    // The kind's transfer object.
    void* transfer = nullptr;
    // Element converters: the array being transferred.
    ArraySlot* arraySlot = nullptr;
};

template <class Transfer>
Transfer& TransferOf(const ScriptTransferContext& context)
{
    return *static_cast<Transfer*>(context.transfer);
}

// A field's address in the current target; null without a target.
inline uint8_t* ScriptFieldAddress(const ScriptTransferContext& context, int32_t offset)
{
    if (context.base == nullptr)
        return nullptr;
    return context.base + offset - (context.isObject ? 0 : kScriptObjectHeaderSize);
}

// Runs the list on a context made from the start context's target, with its own cursor.
void RunScriptCommandList(const SerializationCommandList& list, void* transfer, const ScriptTransferContext& start);
// Runs `count` commands from `first` on the target.
void RunNestedCommands(const SerializationCommand* first, int32_t count, void* transfer, uint8_t isObject,
                       uint8_t* base, ScriptingClassRecord klass);
// For a nested-object or nested-array command: its sub-commands (which follow it), and moves the shared
// cursor past them so that the outer loop resumes after them.
const SerializationCommand* TakeSubCommands(const SerializationCommand& command, ScriptTransferContext& context);
