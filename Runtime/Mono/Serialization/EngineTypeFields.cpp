// Engine classes used as script field types, transferred in their native object's own serialized form:
// the managed wrapper's native object is copied into a temporary, the temporary's own transfer runs, and
// the result is copied back. A null field or element gains a default-constructed wrapper first.
// Built: Gradient (native GradientNEW). AnimationCurve, RectOffset and GUIStyle have no managed classes
// yet; fields of those types get no command.
#include <vector>

#include "Runtime/Math/Gradient.h"
#include "Runtime/Mono/Serialization/ScriptArrayAccess.h"
#include "Runtime/Mono/Serialization/ScriptFieldStreams.h"
#include "Runtime/Serialize/TypeTree.h"
#include "libzentu/vm/Object.h"

using namespace zentu::vm;

namespace
{
// The fewest stream bytes of one gradient: eight colours, sixteen times, two counts.
constexpr int64_t kGradientStreamBytes = 8 * 4 + 16 * 2 + 2;

// The managed wrapper in the slot (a field or an array element), made and stored when it is null.
ManagedObject* WrapperIn(uint8_t* slot, ScriptingClassRecord klass)
{
    ManagedObject*& wrapper = *reinterpret_cast<ManagedObject**>(slot);
    if (wrapper == nullptr)
        wrapper = NewDefaultConstructedObject(klass);
    return wrapper;
}

// The wrapper's native object: its first field. Null when the wrapper or its native object is missing.
GradientNEW* NativeGradientOf(ManagedObject* wrapper)
{
    return wrapper != nullptr
               ? *reinterpret_cast<GradientNEW**>(reinterpret_cast<uint8_t*>(wrapper) + sizeof(ManagedObject))
               : nullptr;
}

void ManagedToNative(uint8_t* slot, ScriptingClassRecord klass, GradientNEW& native)
{
    if (slot == nullptr)
        return;
    if (GradientNEW* source = NativeGradientOf(WrapperIn(slot, klass)))
        native = *source;
}

void NativeToManaged(const GradientNEW& native, uint8_t* slot, ScriptingClassRecord klass)
{
    if (slot == nullptr)
        return;
    if (GradientNEW* destination = NativeGradientOf(WrapperIn(slot, klass)))
        *destination = native;
}

void ReadGradientField(const SerializationCommand& command, ScriptTransferContext& context)
{
    GradientNEW native;
    native.Transfer(TransferOf<BinaryReadTransfer>(context));
    NativeToManaged(native, ScriptFieldAddress(context, command.offset), command.selectorClass);
}

void WriteGradientField(const SerializationCommand& command, ScriptTransferContext& context)
{
    GradientNEW native;
    ManagedToNative(ScriptFieldAddress(context, command.offset), command.selectorClass, native);
    native.Transfer(TransferOf<BinaryWriteTransfer>(context));
}

void GradientNode(TypeTreeTransfer& tree, const char* name, int32_t metaFlags)
{
    GradientNEW native;
    tree.BeginNode(name, GradientNEW::GetTypeString(), nullptr, metaFlags);
    native.Transfer(tree);
    tree.EndNode();
}

void TypeTreeGradientField(const SerializationCommand& command, ScriptTransferContext& context)
{
    GradientNode(TransferOf<TypeTreeTransfer>(context), command.name, command.metaFlags);
}

void ReadGradientArray(const SerializationCommand& command, ScriptTransferContext& context)
{
    BinaryReadTransfer& transfer = TransferOf<BinaryReadTransfer>(context);
    std::vector<GradientNEW> natives;
    if (!ConsumeResourceImageArray(transfer, kGradientStreamBytes))
    {
        natives.resize(static_cast<size_t>(ReadScriptCount(transfer, kGradientStreamBytes)));
        for (GradientNEW& native : natives)
            native.Transfer(transfer);
    }
    StoreStagedElements(command, context, natives.size(),
                        [&](uint8_t* element, size_t i)
                        { NativeToManaged(natives[i], element, command.selectorClass); });
}

void WriteGradientArray(const SerializationCommand&, ScriptTransferContext& context)
{
    BinaryWriteTransfer& transfer = TransferOf<BinaryWriteTransfer>(context);
    const ArraySlot& slot = *context.arraySlot;
    const int32_t n = slot.array != nullptr && slot.length > 0 ? slot.length : 0;
    transfer.GetCursor().Write(n);
    for (int32_t i = 0; i < n; ++i)
    {
        // A null element is written as the default gradient and stays null.
        GradientNEW native;
        if (GradientNEW* source =
                NativeGradientOf(*reinterpret_cast<ManagedObject**>(ScriptArrayElementAddress(slot, i))))
            native = *source;
        native.Transfer(transfer);
    }
}

void TypeTreeGradientArray(const SerializationCommand& command, ScriptTransferContext& context)
{
    TypeTreeTransfer& tree = TransferOf<TypeTreeTransfer>(context);
    tree.BeginNode(command.name, "vector", nullptr, command.metaFlags);
    tree.BeginArrayNode("Array", "Array", nullptr, 0);
    GradientNode(tree, "data", 0);
    tree.EndArrayNode();
    tree.EndNode();
}
} // namespace

void AddEngineTypeReadConverters(ScriptTransferConverters& converters)
{
    converters.single[kFieldGradient] = &ReadGradientField;
    converters.array[kFieldGradient] = &ReadGradientArray;
}

void AddEngineTypeWriteConverters(ScriptTransferConverters& converters)
{
    converters.single[kFieldGradient] = &WriteGradientField;
    converters.array[kFieldGradient] = &WriteGradientArray;
}

void AddEngineTypeTypeTreeConverters(ScriptTransferConverters& converters)
{
    converters.single[kFieldGradient] = &TypeTreeGradientField;
    converters.array[kFieldGradient] = &TypeTreeGradientArray;
}

// A gradient holds no object references: the references-only remap list never takes it.
void AddEngineTypeRemapConverters(ScriptTransferConverters&) {}
