// The remap kind: hands every object reference held in a script object's fields to the transfer's
// functor as an instance id and re-resolves the field from the (possibly replaced) id.
#include <vector>

#include "Runtime/Mono/Serialization/ScriptArrayAccess.h"
#include "Runtime/Mono/Serialization/ScriptFieldKinds.h"
#include "Runtime/Mono/Serialization/ScriptFieldStreams.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "libzentu/vm/Api.h"

using namespace zentu::vm;

namespace
{
// Visits the references in a script object's fields, turns each into an instance id, offers it to
// the transfer and resolves the resulting id back into an object. Values and strings have no-op
// converters. Array commands go through PrepareRemapSlot and FinishRemapSlot, which fetch the
// container and, only when the transfer writes back, store it again. A field's meta flags are
// pushed around the transfer calls it causes, including those of nested fields.
PPtrRemapTransfer& Remap(const ScriptTransferContext& context) { return TransferOf<PPtrRemapTransfer>(context); }

// Pushes the field's meta flags (when non-zero) for the scope.
class MetaFlagScope
{
public:
    // Remembers whether it pushed, so the destructor pops exactly when there is something of its
    // own to pop. Scopes have to nest, which block lifetime ensures.
    MetaFlagScope(PPtrRemapTransfer& transfer, int32_t flags) : m_Transfer(transfer), m_Pushed(flags != 0)
    {
        if (m_Pushed)
            m_Transfer.PushMetaFlags(flags);
    }
    ~MetaFlagScope()
    {
        if (m_Pushed)
            m_Transfer.PopMetaFlags();
    }

private:
    PPtrRemapTransfer& m_Transfer;
    bool m_Pushed;
};

ScriptingObjectPtr& ReferenceAt(uint8_t* address) { return *reinterpret_cast<ScriptingObjectPtr*>(address); }

// Fills the table for kinds that cannot hold a reference. When a key asks for references only, the
// build drops such fields before they become commands.
void RemapNothing(const SerializationCommand&, ScriptTransferContext&) {}

void RemapReferenceField(const SerializationCommand& command, ScriptTransferContext& context)
{
    uint8_t* address = ScriptFieldAddress(context, command.offset);
    if (address == nullptr)
        return;
    PPtrRemapTransfer& transfer = Remap(context);
    // Works on a local id: the transfer may replace it, and the field is touched only afterwards.
    int32_t instanceID = ScriptingObjectGetInstanceID(ReferenceAt(address));
    {
        // The inner block ends the flags' scope right after the transfer, before the id is
        // resolved.
        MetaFlagScope flags(transfer, command.metaFlags);
        transfer.TransferPPtr(instanceID);
    }
    // Re-resolved from the id whether or not the transfer writes back.
    ReferenceAt(address) = ScriptingObjectForTransfer(instanceID, command.selectorClass, transfer.GetFlags());
}

void RemapReferenceArray(const SerializationCommand& command, ScriptTransferContext& context)
{
    PPtrRemapTransfer& transfer = Remap(context);
    ArraySlot& slot = *context.arraySlot;
    // A missing array and an empty one both give 0, so no element address is computed for them.
    const int32_t n = slot.array != nullptr && slot.length > 0 ? slot.length : 0;
    std::vector<int32_t> ids(static_cast<size_t>(n));
    // Ids of all elements are collected before the first is transferred, so the array is only read
    // here and written once at the end.
    for (int32_t i = 0; i < n; ++i)
        ids[i] = ScriptingObjectGetInstanceID(ReferenceAt(ScriptArrayElementAddress(slot, i)));
    {
        // One push covers the whole array; each element is transferred under the field's flags.
        MetaFlagScope flags(transfer, command.metaFlags);
        for (int32_t& id : ids)
            transfer.TransferPPtr(id);
    }
    StoreStagedElements(command, context, ids.size(),
                        [&](uint8_t* element, size_t i) {
                            // As with a single field, a replaced id whose object does not fit the
                            // element class leaves null in the element.
                            ReferenceAt(element) =
                                ScriptingObjectForTransfer(ids[i], command.selectorClass, transfer.GetFlags());
                        });
}

// The field's array, or a new empty one in place of a missing array; stored back when writing back.
struct RemapSlot
{
    // Accessor and slot belong together: the slot is stored back through the accessor that fetched
    // it.
    ScriptArrayAccessor accessor;
    ArraySlot slot;
};
void PrepareRemapSlot(const SerializationCommand& command, const ScriptTransferContext& context, RemapSlot& prepared)
{
    if (context.base != nullptr)
    {
        prepared.accessor.Create(context, command.field, command.fieldClass);
        prepared.slot = prepared.accessor.GetArray();
    }
    if (prepared.slot.length == -1)
    {
        // Gives the element converters a real array of length 0 to work with, so a null field
        // needs no case of its own further on.
        prepared.slot.array = ZentuApiArrayNew(command.selectorClass, 0);
        // If the allocation yields null the length stays -1, and FinishRemapSlot then leaves the
        // field alone.
        prepared.slot.length = prepared.slot.array != nullptr ? 0 : -1;
    }
}
void FinishRemapSlot(const ScriptTransferContext& context, RemapSlot& prepared)
{
    // Without write-back the field keeps its own value, so a pass that only visits references does
    // not turn a null array into an empty one.
    if (context.base != nullptr && Remap(context).IsWritingBack() && prepared.slot.length != -1)
        prepared.accessor.SetArray(prepared.slot);
}

void RemapArrayCommand(const SerializationCommand& command, ScriptTransferContext& context)
{
    RemapSlot prepared;
    PrepareRemapSlot(command, context, prepared);
    // The slot pointer is set on a copy, which keeps the caller's context free of a pointer to a
    // local.
    ScriptTransferContext elements = context;
    elements.arraySlot = &prepared.slot;
    command.elementConverter(command, elements);
    FinishRemapSlot(context, prepared);
}

void RemapNestedObject(const SerializationCommand& command, ScriptTransferContext& context)
{
    // Steps the outer cursor over the nested commands before running them on the nested target.
    const SerializationCommand* sub = TakeSubCommands(command, context);
    const NestedTarget target = GetNestedObjectTarget(command, context);
    // Lives until the nested run is over, so references inside the nested object are transferred
    // with this field's flags underneath their own.
    MetaFlagScope flags(Remap(context), command.metaFlags);
    RunNestedCommands(sub, command.subCommandCount, context.transfer, target.isObject, target.base, target.klass);
}

void RemapNestedArray(const SerializationCommand& command, ScriptTransferContext& context)
{
    const SerializationCommand* sub = TakeSubCommands(command, context);
    RemapSlot prepared;
    PrepareRemapSlot(command, context, prepared);
    {
        MetaFlagScope flags(Remap(context), command.metaFlags);
        // The length is 0 for an array made by PrepareRemapSlot and -1 if that failed; the loop
        // body runs for neither.
        for (int32_t i = 0; i < prepared.slot.length; ++i)
        {
            const NestedTarget target = GetNestedElementTarget(command, prepared.slot, i);
            RunNestedCommands(sub, command.subCommandCount, context.transfer, target.isObject, target.base,
                              target.klass);
        }
    }
    // Stored after the elements were handled, as these may have been changed while the slot was in
    // use.
    FinishRemapSlot(context, prepared);
}

void RemapAfterCallback(const SerializationCommand& command, ScriptTransferContext& context)
{
    // The callback that follows loading makes sense only if the fields may have changed, so a
    // visiting pass skips it.
    if (Remap(context).IsWritingBack())
        InvokeSerializationCallback(command, context);
}

template <ScriptFieldKind... Kinds>
ScriptTransferConverters MakeRemapConverters(std::integer_sequence<ScriptFieldKind, Kinds...>)
{
    ScriptTransferConverters converters{};
    ((converters.single[Kinds] = &RemapNothing), ...);
    ((converters.array[Kinds] = &RemapNothing), ...);
    converters.single[kFieldString] = &RemapNothing;
    converters.array[kFieldString] = &RemapNothing;
    converters.single[kFieldObjectReference] = &RemapReferenceField;
    converters.array[kFieldObjectReference] = &RemapReferenceArray;
    converters.arrayCommand = &RemapArrayCommand;
    converters.nestedObject = &RemapNestedObject;
    converters.nestedArray = &RemapNestedArray;
    // Unlike reading, the callback before the fields really runs here, so the object can bring its
    // serialized fields up to date before their references are visited.
    converters.beforeCallback = &InvokeSerializationCallback;
    converters.afterCallback = &RemapAfterCallback;
    return converters;
}
} // namespace

const ScriptTransferConverters& GetScriptRemapConverters()
{
    static const ScriptTransferConverters converters = []
    {
        ScriptTransferConverters made = MakeRemapConverters(ScriptValueKinds());
        AddEngineTypeRemapConverters(made);
        return made;
    }();
    return converters;
}
