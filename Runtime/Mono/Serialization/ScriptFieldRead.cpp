// The read kind: fills a live script object's serialized fields from their binary form (values in
// command order, little-endian, 1- and 2-byte values, strings and arrays of 1- and 2-byte values padded
// to 4, every count an Int32 before its elements).
//
// Rules kept: a bool field or element stored as a byte other than 0 and 1 reads as true (`NormalizeBools`): compiled
// scripts hold bools as C++ `bool`, where another value is undefined.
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
// Converts stream bytes into field values, with one converter per field kind for single fields and
// one for arrays, collected in the table GetScriptReadConverters hands out. A converter consumes
// its bytes before it looks at the target, so the stream stays in step even when the context has
// no base. For an array field, ReadArrayCommand fetches the container and stores it back, while
// the element converter reads the elements and resizes the slot both share. Nested objects and
// arrays run the sub-commands that follow their own command.
BinaryReadTransfer& Reader(const ScriptTransferContext& context) { return TransferOf<BinaryReadTransfer>(context); }

// A bool's byte other than 0 or 1 would be an invalid bool in the compiled scripts: it reads as true.
void NormalizeBools(uint8_t* bytes, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        bytes[i] = bytes[i] != 0 ? 1 : 0;
}

template <ScriptFieldKind Kind>
void ReadValueField(const SerializationCommand& command, ScriptTransferContext& context)
{
    // The size is a compile-time constant, which lets the value sit in a fixed local buffer and
    // the copy below have a known length.
    constexpr int32_t kSize = ScriptFieldKindValueSizeOf(Kind);
    BinaryReadTransfer& transfer = Reader(context);
    uint8_t value[kSize];
    ReadScriptValue<Kind>(transfer, value);
    if (uint8_t* address = ScriptFieldAddress(context, command.offset))
    {
        // Bool and byte share kFieldUInt8, and only the meta flag tells them apart: a stored 2
        // becomes 1 for a bool, while a byte field keeps 2. The fix-up is done on the local copy,
        // so the object never holds the raw byte.
        if (Kind == kFieldUInt8 && (command.metaFlags & kScriptBoolMetaFlag))
            NormalizeBools(value, 1);
        std::memcpy(address, value, kSize);
    }
    // Runs even when nothing was stored, since the padding belongs to the stream. A ushort that
    // starts on a 4-byte boundary takes 2 bytes and 2 of padding.
    if constexpr (Kind <= kFieldSInt16)
        transfer.Align();
}

void ReadStringField(const SerializationCommand& command, ScriptTransferContext& context)
{
    BinaryReadTransfer& transfer = Reader(context);
    std::string text;
    ReadScriptString(transfer, text);
    // The managed string is created only when there is a field to hold it; the bytes have been
    // consumed either way.
    if (uint8_t* address = ScriptFieldAddress(context, command.offset))
        *reinterpret_cast<ManagedString**>(address) = ZentuApiStringNew(text.c_str());
}

void ReadObjectReferenceField(const SerializationCommand& command, ScriptTransferContext& context)
{
    BinaryReadTransfer& transfer = Reader(context);
    int32_t instanceID = 0;
    // Read before the address is checked, so that a missing target does not shift the values after
    // it.
    transfer.TransferPPtr(instanceID);
    if (uint8_t* address = ScriptFieldAddress(context, command.offset))
        *reinterpret_cast<ScriptingObjectPtr*>(address) =
            ScriptingObjectForTransfer(instanceID, command.selectorClass, transfer.GetFlags());
}

template <ScriptFieldKind Kind>
void ReadValueArray(const SerializationCommand& command, ScriptTransferContext& context)
{
    constexpr int32_t kSize = ScriptFieldKindValueSizeOf(Kind);
    BinaryReadTransfer& transfer = Reader(context);
    std::vector<uint8_t> staging;
    int32_t n = 0;
    // When this returns true, no count or elements are read here: n stays 0 and the staging buffer
    // stays empty.
    if (!ConsumeResourceImageArray(transfer, kSize))
    {
        // The element width goes along as the fewest bytes an element can take, so the count can
        // be judged against the stream.
        n = ReadScriptCount(transfer, kSize);
        // Widened before multiplying, because a large count times 64 would not fit in 32 bits.
        staging.resize(static_cast<size_t>(n) * kSize);
        // Matrices pass one by one through ReadScriptValue; the other kinds are read as a single
        // block whose bytes are already the memory image.
        if constexpr (Kind == kFieldMatrix4x4)
            for (int32_t i = 0; i < n; ++i)
                ReadScriptValue<Kind>(transfer, staging.data() + static_cast<size_t>(i) * kSize);
        else if (n != 0)
            transfer.ReadDirect(staging.data(), staging.size());
    }
    // One align closes the whole array, not each element: five ushorts take 10 bytes and then 2 of
    // padding.
    if constexpr (Kind <= kFieldSInt16)
        transfer.Align();
    if (context.base == nullptr)
        return;
    // A reference to the caller's slot, so the resized array is seen by ReadArrayCommand, which
    // writes it back to the field.
    ArraySlot& slot = *context.arraySlot;
    ResizeManagedArray(slot, n, command.selectorClass);
    // The copy below assumes elements of exactly kSize bytes; an array whose elements have another
    // width is left without the values, as the copy would misplace or overrun them.
    if (slot.array == nullptr || n == 0 || ScriptArrayElementSize(slot) != kSize)
        return;
    uint8_t* elements = ScriptArrayElementAddress(slot, 0);
    std::memcpy(elements, staging.data(), staging.size());
    // Bool arrays are normalized in place after the block copy, over all bytes, which works
    // because a bool element is one byte wide.
    if (Kind == kFieldUInt8 && (command.metaFlags & kScriptBoolMetaFlag))
        NormalizeBools(elements, staging.size());
}

void ReadStringArray(const SerializationCommand& command, ScriptTransferContext& context)
{
    BinaryReadTransfer& transfer = Reader(context);
    std::vector<std::string> staging;
    if (!ConsumeResourceImageArray(transfer, 1))
    {
        // Even an empty string takes its own 4-byte count, hence a minimum of 4 bytes per element.
        staging.resize(static_cast<size_t>(ReadScriptCount(transfer, 4)));
        for (std::string& text : staging)
            ReadScriptString(transfer, text);
    }
    // The whole array is read into native strings first; managed strings are made only as elements
    // are stored.
    StoreStagedElements(command, context, staging.size(),
                        [&](uint8_t* element, size_t i)
                        { *reinterpret_cast<ManagedString**>(element) = ZentuApiStringNew(staging[i].c_str()); });
}

void ReadObjectReferenceArray(const SerializationCommand& command, ScriptTransferContext& context)
{
    BinaryReadTransfer& transfer = Reader(context);
    std::vector<int32_t> staging;
    if (!ConsumeResourceImageArray(transfer, 8))
    {
        // A reference takes at least 8 stream bytes, the same figure KindStreamBytes uses for a
        // single one.
        staging.resize(static_cast<size_t>(ReadScriptCount(transfer, 8)));
        for (int32_t& instanceID : staging)
            transfer.TransferPPtr(instanceID);
    }
    // Each id is resolved against the element class, which the array command keeps in
    // selectorClass, so an element of the wrong class becomes null.
    StoreStagedElements(command, context, staging.size(),
                        [&](uint8_t* element, size_t i)
                        {
                            *reinterpret_cast<ScriptingObjectPtr*>(element) =
                                ScriptingObjectForTransfer(staging[i], command.selectorClass, transfer.GetFlags());
                        });
}

void ReadArrayCommand(const SerializationCommand& command, ScriptTransferContext& context)
{
    ScriptArrayAccessor accessor;
    ArraySlot slot;
    if (context.base != nullptr)
    {
        accessor.Create(context, command.field, command.fieldClass);
        slot = accessor.GetArray();
    }
    // A copy carries the slot pointer, so the outer context never points at this function's local
    // slot after it returns.
    ScriptTransferContext elements = context;
    elements.arraySlot = &slot;
    command.elementConverter(command, elements);
    // A length of -1 means there is no array to store. Otherwise the slot is written back, since
    // resizing may have put a different array in it.
    if (context.base != nullptr && slot.length != -1)
        accessor.SetArray(slot);
}

void ReadNestedObject(const SerializationCommand& command, ScriptTransferContext& context)
{
    // Must come first: it moves the outer cursor past the sub-commands. Otherwise the run loop
    // would execute them again on the outer object.
    const SerializationCommand* sub = TakeSubCommands(command, context);
    const NestedTarget target = GetNestedObjectTarget(command, context);
    RunNestedCommands(sub, command.subCommandCount, context.transfer, target.isObject, target.base, target.klass);
}

void ReadNestedArray(const SerializationCommand& command, ScriptTransferContext& context)
{
    // Taken before the early return below, because the sub-commands have to be skipped even when
    // no element is read.
    const SerializationCommand* sub = TakeSubCommands(command, context);
    BinaryReadTransfer& transfer = Reader(context);
    // An array kept in the resource image is left as it was.
    if (ConsumeResourceImageArray(transfer, 0))
        return;
    ScriptArrayAccessor accessor;
    ArraySlot slot;
    if (context.base != nullptr)
    {
        accessor.Create(context, command.field, command.fieldClass);
        slot = accessor.GetArray();
    }
    // An element class without any commands has a minimum of 0 bytes; 1 is used instead so the
    // count still has a bound.
    const int32_t n = ReadScriptCount(transfer, command.minimumElementBytes > 0 ? command.minimumElementBytes : 1);
    if (context.base != nullptr)
        ResizeManagedArray(slot, n, command.selectorClass);
    // Runs for all n elements with or without a base, as their bytes have to be consumed in both
    // cases.
    for (int32_t i = 0; i < n; ++i)
    {
        const NestedTarget target = GetNestedElementTarget(command, slot, i);
        RunNestedCommands(sub, command.subCommandCount, context.transfer, target.isObject, target.base, target.klass);
    }
    if (context.base != nullptr && slot.length != -1)
        accessor.SetArray(slot);
}

// Reading has no work ahead of the fields, but the entry cannot be null: the build adds callback
// commands without testing their converter, and the run loop calls it.
void ReadBeforeCallback(const SerializationCommand&, ScriptTransferContext&) {}

template <ScriptFieldKind... Kinds>
ScriptTransferConverters MakeReadConverters(std::integer_sequence<ScriptFieldKind, Kinds...>)
{
    // Zeroed first, so a kind that nobody fills in stays null and its fields get no command.
    ScriptTransferConverters converters{};
    ((converters.single[Kinds] = &ReadValueField<Kinds>), ...);
    ((converters.array[Kinds] = &ReadValueArray<Kinds>), ...);
    converters.single[kFieldString] = &ReadStringField;
    converters.array[kFieldString] = &ReadStringArray;
    converters.single[kFieldObjectReference] = &ReadObjectReferenceField;
    converters.array[kFieldObjectReference] = &ReadObjectReferenceArray;
    converters.arrayCommand = &ReadArrayCommand;
    converters.nestedObject = &ReadNestedObject;
    converters.nestedArray = &ReadNestedArray;
    converters.beforeCallback = &ReadBeforeCallback;
    converters.afterCallback = &InvokeSerializationCallback;
    return converters;
}
} // namespace

const ScriptTransferConverters& GetScriptReadConverters()
{
    // Built once, on first use; the language makes this initialization safe when several threads
    // arrive together. The engine types' entries are added on top of the value kinds.
    static const ScriptTransferConverters converters = []
    {
        ScriptTransferConverters made = MakeReadConverters(ScriptValueKinds());
        AddEngineTypeReadConverters(made);
        return made;
    }();
    return converters;
}
