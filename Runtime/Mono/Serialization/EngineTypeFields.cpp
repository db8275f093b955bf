// Engine classes used as script field types, transferred in their native object's own serialized form:
// the managed wrapper's native object is copied into a temporary, the temporary's own transfer runs, and
// the result is copied back. A null field or element gains a default-constructed wrapper first.
// Built: Gradient (native GradientNEW) and AnimationCurve. RectOffset and GUIStyle have no managed classes
// yet; fields of those types get no command.
#include <vector>

#include "Runtime/Math/AnimationCurveTransfer.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Mono/Serialization/ScriptArrayAccess.h"
#include "Runtime/Mono/Serialization/ScriptFieldStreams.h"
#include "Runtime/Serialize/TypeTree.h"
#include "libzentu/vm/Object.h"

using namespace zentu::vm;

namespace
{
// What the converters need of each native type: its type-tree name, its own transfer and the fewest
// stream bytes one value takes (so a stored count past the data is refused before anything is sized).
template <class Native>
struct EngineType;

template <>
struct EngineType<GradientNEW>
{
    // Eight colours, sixteen times, two counts.
    static constexpr int64_t kStreamBytes = 8 * 4 + 16 * 2 + 2;
    static const char* TypeName() { return GradientNEW::GetTypeString(); }
    template <class TransferFunction>
    static void Transfer(GradientNEW& native, TransferFunction& transfer)
    {
        native.Transfer(transfer);
    }
};

template <>
struct EngineType<AnimationCurve>
{
    // An empty key vector (its count) and the two infinity modes.
    static constexpr int64_t kStreamBytes = 3 * 4;
    static const char* TypeName() { return AnimationCurveTransferProxy::GetTypeString(); }
    template <class TransferFunction>
    static void Transfer(AnimationCurve& native, TransferFunction& transfer)
    {
        AnimationCurveTransferProxy{native}.Transfer(transfer);
    }
};

// The managed wrapper in the slot (a field or an array element), made and stored when it is null.
ManagedObject* WrapperIn(uint8_t* slot, ScriptingClassRecord klass)
{
    ManagedObject*& wrapper = *reinterpret_cast<ManagedObject**>(slot);
    if (wrapper == nullptr)
        wrapper = NewDefaultConstructedObject(klass);
    return wrapper;
}

// The wrapper's native object: its first field. Null when the wrapper or its native object is missing.
template <class Native>
Native* NativeOf(ManagedObject* wrapper)
{
    return wrapper != nullptr ? *reinterpret_cast<Native**>(reinterpret_cast<uint8_t*>(wrapper) + sizeof(ManagedObject))
                              : nullptr;
}

template <class Native>
void ManagedToNative(uint8_t* slot, ScriptingClassRecord klass, Native& native)
{
    if (slot == nullptr)
        return;
    if (Native* source = NativeOf<Native>(WrapperIn(slot, klass)))
        native = *source;
}

template <class Native>
void NativeToManaged(const Native& native, uint8_t* slot, ScriptingClassRecord klass)
{
    if (slot == nullptr)
        return;
    if (Native* destination = NativeOf<Native>(WrapperIn(slot, klass)))
        *destination = native;
}

template <class Native>
void ReadField(const SerializationCommand& command, ScriptTransferContext& context)
{
    Native native;
    EngineType<Native>::Transfer(native, TransferOf<BinaryReadTransfer>(context));
    NativeToManaged(native, ScriptFieldAddress(context, command.offset), command.selectorClass);
}

template <class Native>
void WriteField(const SerializationCommand& command, ScriptTransferContext& context)
{
    Native native;
    ManagedToNative(ScriptFieldAddress(context, command.offset), command.selectorClass, native);
    EngineType<Native>::Transfer(native, TransferOf<BinaryWriteTransfer>(context));
}

template <class Native>
void Node(TypeTreeTransfer& tree, const char* name, int32_t metaFlags)
{
    Native native;
    tree.BeginNode(name, EngineType<Native>::TypeName(), nullptr, metaFlags);
    EngineType<Native>::Transfer(native, tree);
    tree.EndNode();
}

template <class Native>
void TypeTreeField(const SerializationCommand& command, ScriptTransferContext& context)
{
    Node<Native>(TransferOf<TypeTreeTransfer>(context), command.name, command.metaFlags);
}

template <class Native>
void ReadArray(const SerializationCommand& command, ScriptTransferContext& context)
{
    BinaryReadTransfer& transfer = TransferOf<BinaryReadTransfer>(context);
    std::vector<Native> natives;
    if (!ConsumeResourceImageArray(transfer, EngineType<Native>::kStreamBytes))
    {
        natives.resize(static_cast<size_t>(ReadScriptCount(transfer, EngineType<Native>::kStreamBytes)));
        for (Native& native : natives)
            EngineType<Native>::Transfer(native, transfer);
    }
    StoreStagedElements(command, context, natives.size(),
                        [&](uint8_t* element, size_t i)
                        { NativeToManaged(natives[i], element, command.selectorClass); });
}

template <class Native>
void WriteArray(const SerializationCommand&, ScriptTransferContext& context)
{
    BinaryWriteTransfer& transfer = TransferOf<BinaryWriteTransfer>(context);
    const ArraySlot& slot = *context.arraySlot;
    const int32_t n = slot.array != nullptr && slot.length > 0 ? slot.length : 0;
    transfer.GetCursor().Write(n);
    for (int32_t i = 0; i < n; ++i)
    {
        // A null element is written as the default value and stays null.
        Native native;
        if (Native* source = NativeOf<Native>(*reinterpret_cast<ManagedObject**>(ScriptArrayElementAddress(slot, i))))
            native = *source;
        EngineType<Native>::Transfer(native, transfer);
    }
}

template <class Native>
void TypeTreeArray(const SerializationCommand& command, ScriptTransferContext& context)
{
    TypeTreeTransfer& tree = TransferOf<TypeTreeTransfer>(context);
    tree.BeginNode(command.name, "vector", nullptr, command.metaFlags);
    tree.BeginArrayNode("Array", "Array", nullptr, 0);
    Node<Native>(tree, "data", 0);
    tree.EndArrayNode();
    tree.EndNode();
}
} // namespace

void AddEngineTypeReadConverters(ScriptTransferConverters& converters)
{
    converters.single[kFieldGradient] = &ReadField<GradientNEW>;
    converters.array[kFieldGradient] = &ReadArray<GradientNEW>;
    converters.single[kFieldAnimationCurve] = &ReadField<AnimationCurve>;
    converters.array[kFieldAnimationCurve] = &ReadArray<AnimationCurve>;
}

void AddEngineTypeWriteConverters(ScriptTransferConverters& converters)
{
    converters.single[kFieldGradient] = &WriteField<GradientNEW>;
    converters.array[kFieldGradient] = &WriteArray<GradientNEW>;
    converters.single[kFieldAnimationCurve] = &WriteField<AnimationCurve>;
    converters.array[kFieldAnimationCurve] = &WriteArray<AnimationCurve>;
}

void AddEngineTypeTypeTreeConverters(ScriptTransferConverters& converters)
{
    converters.single[kFieldGradient] = &TypeTreeField<GradientNEW>;
    converters.array[kFieldGradient] = &TypeTreeArray<GradientNEW>;
    converters.single[kFieldAnimationCurve] = &TypeTreeField<AnimationCurve>;
    converters.array[kFieldAnimationCurve] = &TypeTreeArray<AnimationCurve>;
}

// Gradients and curves hold no object references: the references-only remap list never takes them.
void AddEngineTypeRemapConverters(ScriptTransferConverters&) {}
