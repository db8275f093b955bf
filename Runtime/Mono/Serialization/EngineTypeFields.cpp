// Engine classes used as script field types, transferred in their native object's own serialized form:
// the managed wrapper's native object is copied into a temporary, the temporary's own transfer runs, and
// the result is copied back. A null field or element gains a default-constructed wrapper first.
// Gradient (native GradientNEW), AnimationCurve, RectOffset and GUIStyle; a style read from the stream or
// remapped is told so through its managed InternalOnAfterDeserialize.
#include <vector>

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Math/AnimationCurveTransfer.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Mono/Bridge/ScriptingInvocation.h"
#include "Runtime/Mono/Serialization/ScriptArrayAccess.h"
#include "Runtime/Mono/Serialization/ScriptFieldStreams.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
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

template <>
struct EngineType<RectOffset>
{
    static constexpr int64_t kStreamBytes = 4 * 4;
    static const char* TypeName() { return RectOffset::GetTypeString(); }
    template <class TransferFunction>
    static void Transfer(RectOffset& native, TransferFunction& transfer)
    {
        native.Transfer(transfer);
    }
};

template <>
struct EngineType<GUIStyle>
{
    // An empty name, eight states (two ids, four floats), four offsets, the font, the settings.
    static constexpr int64_t kStreamBytes = 4 + 8 * 24 + 4 * 16 + 8 + 3 * 4 + 4 + 2 * 4 + 8 + 2 * 4 + 4;
    static const char* TypeName() { return GUIStyle::GetTypeString(); }
    template <class TransferFunction>
    static void Transfer(GUIStyle& native, TransferFunction& transfer)
    {
        native.Transfer(transfer);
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

// A style read or remapped into a managed style refreshes what the managed side caches of its record.
template <class Native>
void AfterDeserialize(uint8_t* slot)
{
    if constexpr (std::is_same_v<Native, GUIStyle>)
        if (slot != nullptr)
            InvokeGUIStyleAfterDeserialize(*reinterpret_cast<ScriptingObjectPtr*>(slot));
}

template <class Native>
void ReadField(const SerializationCommand& command, ScriptTransferContext& context)
{
    Native native;
    EngineType<Native>::Transfer(native, TransferOf<BinaryReadTransfer>(context));
    uint8_t* slot = ScriptFieldAddress(context, command.offset);
    NativeToManaged(native, slot, command.selectorClass);
    AfterDeserialize<Native>(slot);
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
void AfterDeserializeElements(const ScriptTransferContext& context)
{
    if constexpr (std::is_same_v<Native, GUIStyle>)
    {
        const ArraySlot& slot = *context.arraySlot;
        if (context.base == nullptr || slot.array == nullptr)
            return;
        for (int32_t i = 0; i < slot.length; ++i)
            AfterDeserialize<Native>(ScriptArrayElementAddress(slot, i));
    }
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
    AfterDeserializeElements<Native>(context);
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
// Remap: the references of the native value go through the transfer's functor (inside the field's meta
// flags), and the result is copied back.
template <class Native>
void RemapField(const SerializationCommand& command, ScriptTransferContext& context)
{
    PPtrRemapTransfer& transfer = TransferOf<PPtrRemapTransfer>(context);
    uint8_t* slot = ScriptFieldAddress(context, command.offset);
    Native native;
    ManagedToNative(slot, command.selectorClass, native);
    if (command.metaFlags != 0)
        transfer.PushMetaFlags(command.metaFlags);
    EngineType<Native>::Transfer(native, transfer);
    if (command.metaFlags != 0)
        transfer.PopMetaFlags();
    NativeToManaged(native, slot, command.selectorClass);
    AfterDeserialize<Native>(slot);
}

template <class Native>
void RemapArray(const SerializationCommand& command, ScriptTransferContext& context)
{
    PPtrRemapTransfer& transfer = TransferOf<PPtrRemapTransfer>(context);
    const ArraySlot& slot = *context.arraySlot;
    const int32_t n = slot.array != nullptr && slot.length > 0 ? slot.length : 0;
    // A null element takes part as the default value; the conversion back gives it a wrapper.
    std::vector<Native> natives(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        if (Native* source = NativeOf<Native>(*reinterpret_cast<ManagedObject**>(ScriptArrayElementAddress(slot, i))))
            natives[i] = *source;
    if (command.metaFlags != 0)
        transfer.PushMetaFlags(command.metaFlags);
    for (Native& native : natives)
        EngineType<Native>::Transfer(native, transfer);
    if (command.metaFlags != 0)
        transfer.PopMetaFlags();
    StoreStagedElements(command, context, natives.size(),
                        [&](uint8_t* element, size_t i)
                        { NativeToManaged(natives[i], element, command.selectorClass); });
    AfterDeserializeElements<Native>(context);
}
} // namespace

void InvokeGUIStyleAfterDeserialize(ScriptingObjectPtr style)
{
    if (style == nullptr)
        return;
    // Looked up by name on every call, in the style's class and its bases, any parameter count.
    const ScriptingMethod method =
        ScriptingFindMethod(zentu::vm::ZentuObjectGetClass(style), "InternalOnAfterDeserialize", -1, 0);
    if (!method)
        return;
    ScriptingInvocationNoArgs invocation(method);
    invocation.object = style;
    ScriptingObjectPtr exception = nullptr;
    invocation.Invoke(&exception);
}

void AddEngineTypeReadConverters(ScriptTransferConverters& converters)
{
    converters.single[kFieldGradient] = &ReadField<GradientNEW>;
    converters.array[kFieldGradient] = &ReadArray<GradientNEW>;
    converters.single[kFieldAnimationCurve] = &ReadField<AnimationCurve>;
    converters.array[kFieldAnimationCurve] = &ReadArray<AnimationCurve>;
    converters.single[kFieldRectOffset] = &ReadField<RectOffset>;
    converters.array[kFieldRectOffset] = &ReadArray<RectOffset>;
    converters.single[kFieldGUIStyle] = &ReadField<GUIStyle>;
    converters.array[kFieldGUIStyle] = &ReadArray<GUIStyle>;
}

void AddEngineTypeWriteConverters(ScriptTransferConverters& converters)
{
    converters.single[kFieldGradient] = &WriteField<GradientNEW>;
    converters.array[kFieldGradient] = &WriteArray<GradientNEW>;
    converters.single[kFieldAnimationCurve] = &WriteField<AnimationCurve>;
    converters.array[kFieldAnimationCurve] = &WriteArray<AnimationCurve>;
    converters.single[kFieldRectOffset] = &WriteField<RectOffset>;
    converters.array[kFieldRectOffset] = &WriteArray<RectOffset>;
    converters.single[kFieldGUIStyle] = &WriteField<GUIStyle>;
    converters.array[kFieldGUIStyle] = &WriteArray<GUIStyle>;
}

void AddEngineTypeTypeTreeConverters(ScriptTransferConverters& converters)
{
    converters.single[kFieldGradient] = &TypeTreeField<GradientNEW>;
    converters.array[kFieldGradient] = &TypeTreeArray<GradientNEW>;
    converters.single[kFieldAnimationCurve] = &TypeTreeField<AnimationCurve>;
    converters.array[kFieldAnimationCurve] = &TypeTreeArray<AnimationCurve>;
    converters.single[kFieldRectOffset] = &TypeTreeField<RectOffset>;
    converters.array[kFieldRectOffset] = &TypeTreeArray<RectOffset>;
    converters.single[kFieldGUIStyle] = &TypeTreeField<GUIStyle>;
    converters.array[kFieldGUIStyle] = &TypeTreeArray<GUIStyle>;
}

// Gradients, curves and offsets hold no object references: the references-only remap list never takes
// them. A style's eight backgrounds and its font are remapped.
void AddEngineTypeRemapConverters(ScriptTransferConverters& converters)
{
    converters.single[kFieldGUIStyle] = &RemapField<GUIStyle>;
    converters.array[kFieldGUIStyle] = &RemapArray<GUIStyle>;
}
