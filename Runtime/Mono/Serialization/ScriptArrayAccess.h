// One view of the managed array behind a script field, for plain arrays (T[]) and the core library's
// List<T> alike; the resize rule; the nested object a class-typed field holds or gains.
#pragma once

#include <cstdint>

#include "Runtime/Mono/Serialization/SerializationCommands.h"

// Made for one field of one target; owns nothing. A list it had to create enters the target only
// through SetArray.
class ScriptArrayAccessor
{
public:
    // `fieldClass` is the class of the field's type (the array class or the list class).
    void Create(const ScriptTransferContext& context, const zentu::vm::ZentuField* field,
                ScriptingClassRecord fieldClass);
    // (null, -1) when there is no array; a list's length is its count.
    ArraySlot GetArray() const;
    // Stores the array; for a list also the count, and the list into the field.
    void SetArray(const ArraySlot& slot);
    ScriptingClassRecord GetElementClass() const { return m_ElementClass; }

private:
    const zentu::vm::ZentuField* m_ArrayField = nullptr;
    uint8_t* m_Holder = nullptr;
    uint8_t m_HolderIsObject = 1;
    bool m_IsPlainArray = true;
    ScriptingClassRecord m_ElementClass = nullptr;
    // Lists: the script field that holds the list, and its target.
    const zentu::vm::ZentuField* m_ListField = nullptr;
    uint8_t* m_ListTarget = nullptr;
    uint8_t m_ListTargetIsObject = 1;
};

// The element class of an array class or of the core library's List<T>; null for anything else.
ScriptingClassRecord ScriptArrayElementClass(ScriptingClassRecord arrayOrListClass);
// An array class (kind 29) or the core library's List`1.
bool IsArrayOrList(ScriptingClassRecord klass);

struct NestedObject
{
    uint8_t isObject = 1;
    ScriptingObjectPtr object = nullptr;
    ScriptingClassRecord klass = nullptr;
};
// The object a class-typed field holds; when it is null a new default-constructed instance (stored into
// the field when `store` is set; its constructor's exception is logged). Without a target: (1, null, null).
NestedObject GetOrCreateNestedObject(const SerializationCommand& command, const ScriptTransferContext& context,
                                     bool store);
// A new instance of the class with its default constructor run (an exception logged); null when the
// runtime cannot make one.
ScriptingObjectPtr NewDefaultConstructedObject(ScriptingClassRecord klass);

// Makes the slot hold an array of n elements of the class: the same array when its length is n, else a
// new one (old elements not copied).
void ResizeManagedArray(ArraySlot& slot, int32_t n, ScriptingClassRecord elementClass);
// The address of element i, and the element size of the slot's array.
uint8_t* ScriptArrayElementAddress(const ArraySlot& slot, int32_t index);
int32_t ScriptArrayElementSize(const ArraySlot& slot);

// Staged elements into the context's array slot: the slot resized to n elements of the command's element
// class (nothing without a target), then store(element address, i) for each element.
template <class Store>
void StoreStagedElements(const SerializationCommand& command, const ScriptTransferContext& context, size_t n,
                         Store store)
{
    if (context.base == nullptr)
        return;
    ArraySlot& slot = *context.arraySlot;
    ResizeManagedArray(slot, static_cast<int32_t>(n), command.selectorClass);
    if (slot.array == nullptr)
        return;
    for (size_t i = 0; i < n; ++i)
        store(ScriptArrayElementAddress(slot, static_cast<int32_t>(i)), i);
}

// The target of a nested-object command: a struct in place (is-object 0), the object a class-typed field
// holds (a null field gains a new default-constructed instance), or without a base a null struct target or
// a new uninitialised instance of the class.
struct NestedTarget
{
    uint8_t isObject = 1;
    uint8_t* base = nullptr;
    ScriptingClassRecord klass = nullptr;
};
NestedTarget GetNestedObjectTarget(const SerializationCommand& command, const ScriptTransferContext& context);
// The target of element i of an array of nested objects (a struct element in place; a null class element
// replaced by a new default-constructed instance stored into the array). Null base without an array.
NestedTarget GetNestedElementTarget(const SerializationCommand& command, const ArraySlot& slot, int32_t index);
