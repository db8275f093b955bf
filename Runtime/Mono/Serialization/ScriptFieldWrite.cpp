// The write kind: appends a live script object's serialized fields in exactly the layout the read kind
// reads. Nested objects and array elements that are null gain default-constructed instances first.
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Mono/Serialization/ScriptArrayAccess.h"
#include "Runtime/Mono/Serialization/ScriptFieldKinds.h"
#include "Runtime/Mono/Serialization/ScriptFieldStreams.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using namespace zentu::vm;

namespace
{
BinaryWriteTransfer& Writer(const ScriptTransferContext& context) { return TransferOf<BinaryWriteTransfer>(context); }

// Each kind gets its own instantiation, so the value's size, the conversion and the padding choice
// are settled at compile time and the command only supplies the offset.
template <ScriptFieldKind Kind>
void WriteValueField(const SerializationCommand& command, ScriptTransferContext& context)
{
    constexpr int32_t kSize = ScriptFieldKindValueSizeOf(Kind);
    BinaryWriteTransfer& transfer = Writer(context);
    // Without a target the class's default (zero) values keep the stream in step.
    uint8_t zeros[kSize] = {};
    const uint8_t* address = ScriptFieldAddress(context, command.offset);
    WriteScriptValue<Kind>(transfer, address != nullptr ? address : zeros);
    // The comparison relies on the order of the enumerators: a kind's place in ScriptFieldKind
    // decides whether Align follows it. WriteValueArray makes the same test, so moving an
    // enumerator changes both layouts.
    if constexpr (Kind <= kFieldSInt16)
        transfer.Align();
}

// The address is that of the field, which holds a reference to the string object, hence the extra
// dereference. Without a target an empty string is written, so the stream still has its entry.
std::string StringAt(const uint8_t* address)
{
    return address != nullptr ? ScriptingStringToUTF8(*reinterpret_cast<ManagedObject* const*>(address))
                              : std::string();
}

void WriteStringField(const SerializationCommand& command, ScriptTransferContext& context)
{
    WriteScriptString(Writer(context), StringAt(ScriptFieldAddress(context, command.offset)));
}

// Zero stands for a field without a target, so a reference is written in that case too.
int32_t InstanceIDAt(const uint8_t* address)
{
    return address != nullptr ? ScriptingObjectGetInstanceID(*reinterpret_cast<ScriptingObjectPtr const*>(address)) : 0;
}

void WriteObjectReferenceField(const SerializationCommand& command, ScriptTransferContext& context)
{
    int32_t instanceID = InstanceIDAt(ScriptFieldAddress(context, command.offset));
    Writer(context).TransferPPtr(instanceID);
}

// A slot left at its defaults (null, -1) and an array of length 0 both give 0, so a negative count
// never reaches the stream. For a list the length is its item count, so spare elements behind it
// are not written.
int32_t SlotCount(const ScriptTransferContext& context)
{
    const ArraySlot& slot = *context.arraySlot;
    return slot.array != nullptr && slot.length > 0 ? slot.length : 0;
}

template <ScriptFieldKind Kind>
void WriteValueArray(const SerializationCommand&, ScriptTransferContext& context)
{
    constexpr int32_t kSize = ScriptFieldKindValueSizeOf(Kind);
    BinaryWriteTransfer& transfer = Writer(context);
    const ArraySlot& slot = *context.arraySlot;
    // An array whose elements are not kSize bytes wide is written as empty, because the block
    // write below steps through memory in units of kSize.
    const int32_t n = ScriptArrayElementSize(slot) == kSize ? SlotCount(context) : 0;
    transfer.GetCursor().Write(n);
    // Matrices go one by one through the conversion; other kinds leave as one block, so five
    // 4-byte elements are a single 20-byte write. The product is computed in 64 bits, where an
    // int32_t could overflow, and the zero test avoids asking for element 0 of an empty array.
    if constexpr (Kind == kFieldMatrix4x4)
        for (int32_t i = 0; i < n; ++i)
            WriteScriptValue<Kind>(transfer, ScriptArrayElementAddress(slot, i));
    else if (n != 0)
        transfer.GetCursor().WriteDirect(ScriptArrayElementAddress(slot, 0), static_cast<uint64_t>(n) * kSize);
    // One Align follows the whole array, not each element: three 2-byte elements lie in six
    // adjacent bytes.
    if constexpr (Kind <= kFieldSInt16)
        transfer.Align();
}

void WriteStringArray(const SerializationCommand&, ScriptTransferContext& context)
{
    BinaryWriteTransfer& transfer = Writer(context);
    const int32_t n = SlotCount(context);
    transfer.GetCursor().Write(n);
    for (int32_t i = 0; i < n; ++i)
        WriteScriptString(transfer, StringAt(ScriptArrayElementAddress(*context.arraySlot, i)));
}

void WriteObjectReferenceArray(const SerializationCommand&, ScriptTransferContext& context)
{
    BinaryWriteTransfer& transfer = Writer(context);
    const int32_t n = SlotCount(context);
    transfer.GetCursor().Write(n);
    for (int32_t i = 0; i < n; ++i)
    {
        int32_t instanceID = InstanceIDAt(ScriptArrayElementAddress(*context.arraySlot, i));
        transfer.TransferPPtr(instanceID);
    }
}

// The field's array; a missing one (no target, no array) is written as count 0 and nothing is stored.
void WriteArrayCommand(const SerializationCommand& command, ScriptTransferContext& context)
{
    ArraySlot slot;
    if (context.base != nullptr)
    {
        ScriptArrayAccessor accessor;
        accessor.Create(context, command.field, command.fieldClass);
        slot = accessor.GetArray();
    }
    // The converter works on a copy, so the caller's context never keeps a pointer to this
    // function's local slot.
    ScriptTransferContext elements = context;
    elements.arraySlot = &slot;
    command.elementConverter(command, elements);
}

void WriteNestedObject(const SerializationCommand& command, ScriptTransferContext& context)
{
    // This has to run even when there is no target: it moves the shared cursor past the
    // sub-commands, which the outer loop would otherwise run as fields of the outer object.
    const SerializationCommand* sub = TakeSubCommands(command, context);
    const NestedTarget target = GetNestedObjectTarget(command, context);
    // The sub-commands run with a null base too. Value fields then write zeros, strings are empty
    // and arrays have count 0, which keeps the layout intact.
    RunNestedCommands(sub, command.subCommandCount, context.transfer, target.isObject, target.base, target.klass);
}

void WriteNestedArray(const SerializationCommand& command, ScriptTransferContext& context)
{
    // Taken once, ahead of the loop: the same sub-commands are run again for each element, and
    // with no elements the cursor has still moved past them.
    const SerializationCommand* sub = TakeSubCommands(command, context);
    ArraySlot slot;
    if (context.base != nullptr)
    {
        ScriptArrayAccessor accessor;
        accessor.Create(context, command.field, command.fieldClass);
        slot = accessor.GetArray();
    }
    // The same rule as SlotCount, applied to the local slot because this command does not go
    // through context.arraySlot.
    const int32_t n = slot.array != nullptr && slot.length > 0 ? slot.length : 0;
    Writer(context).GetCursor().Write(n);
    for (int32_t i = 0; i < n; ++i)
    {
        const NestedTarget target = GetNestedElementTarget(command, slot, i);
        RunNestedCommands(sub, command.subCommandCount, context.transfer, target.isObject, target.base, target.klass);
    }
}

void WriteAfterCallback(const SerializationCommand&, ScriptTransferContext&) {}

// The fold expressions fill one single and one array entry per kind in the sequence, with the
// enumerator as the index. Strings and object references have their own functions and are assigned
// by hand.
template <ScriptFieldKind... Kinds>
ScriptTransferConverters MakeWriteConverters(std::integer_sequence<ScriptFieldKind, Kinds...>)
{
    ScriptTransferConverters converters{};
    ((converters.single[Kinds] = &WriteValueField<Kinds>), ...);
    ((converters.array[Kinds] = &WriteValueArray<Kinds>), ...);
    converters.single[kFieldString] = &WriteStringField;
    converters.array[kFieldString] = &WriteStringArray;
    converters.single[kFieldObjectReference] = &WriteObjectReferenceField;
    converters.array[kFieldObjectReference] = &WriteObjectReferenceArray;
    converters.arrayCommand = &WriteArrayCommand;
    converters.nestedObject = &WriteNestedObject;
    converters.nestedArray = &WriteNestedArray;
    converters.beforeCallback = &InvokeSerializationCallback;
    converters.afterCallback = &WriteAfterCallback;
    return converters;
}
} // namespace

const ScriptTransferConverters& GetScriptWriteConverters()
{
    // Built on the first call; the language makes that initialization happen once even when
    // threads race for it. Engine types are added while the table is still a local, since it is
    // const afterwards.
    static const ScriptTransferConverters converters = []
    {
        ScriptTransferConverters made = MakeWriteConverters(ScriptValueKinds());
        AddEngineTypeWriteConverters(made);
        return made;
    }();
    return converters;
}
