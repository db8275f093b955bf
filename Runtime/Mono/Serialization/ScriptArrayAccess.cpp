// Array and list access for script fields, and nested objects made on demand.
#include "Runtime/Mono/Serialization/ScriptArrayAccess.h"

#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Field.h"
#include "libzentu/vm/Object.h"

using namespace zentu::vm;

namespace
{
// Field offsets are counted from the start of an object, header included. A struct in place has no
// header, so its size is taken off: with a 16-byte header, offset 24 means holder + 24 in an
// object but holder + 8 in a struct.
uint8_t* AddressIn(uint8_t* holder, uint8_t isObject, const ZentuField* field)
{
    return holder + ZentuApiFieldGetOffset(field) - (isObject ? 0 : kScriptObjectHeaderSize);
}

// Yields a reference to the stored pointer, so callers can both read the slot and assign through
// it.
template <class T>
T*& ReferenceAt(uint8_t* address)
{
    return *reinterpret_cast<T**>(address);
}

// The list's count is the Int32 that directly follows its item-array reference.
int32_t* ListCountAddress(uint8_t* list, const ZentuField* itemsField)
{
    return reinterpret_cast<int32_t*>(AddressIn(list, 1, itemsField) + sizeof(void*));
}
} // namespace

bool IsArrayOrList(ScriptingClassRecord klass)
{
    if (klass == nullptr)
        return false;
    return ZentuTypeGetTypeKind(ZentuApiClassGetType(klass)) == kScriptKindArray || ScriptingIsGenericList(klass);
}

ScriptingClassRecord ScriptArrayElementClass(ScriptingClassRecord klass)
{
    if (klass == nullptr)
        return nullptr;
    const ZentuType* type = ZentuApiClassGetType(klass);
    if (ZentuTypeGetTypeKind(type) == kScriptKindArray)
        return ZentuTypeGetClassOrElementClass(type);
    // A list keeps its elements in an array field, so the element class of that field's type is
    // the list's own. Without such a field the result is null.
    auto* items = static_cast<const ZentuField*>(ScriptingGetListItemsField(klass));
    return items != nullptr ? ZentuTypeGetClassOrElementClass(ZentuApiFieldGetType(items)) : nullptr;
}

ScriptingObjectPtr NewDefaultConstructedObject(ScriptingClassRecord klass)
{
    if (klass == nullptr)
        return nullptr;
    ManagedObject* object = ZentuApiObjectNew(klass);
    ScriptingRunDefaultConstructorLogged(object);
    return object;
}

NestedObject GetOrCreateNestedObject(const SerializationCommand& command, const ScriptTransferContext& context,
                                     bool store)
{
    uint8_t* address = ScriptFieldAddress(context, command.offset);
    if (address == nullptr)
        return {};
    ManagedObject* object = ReferenceAt<ManagedObject>(address);
    if (object == nullptr)
    {
        // When store is false the field stays null and the new instance is reachable only through
        // the return value, so a second call would make another.
        object = NewDefaultConstructedObject(command.fieldClass);
        if (store)
            ReferenceAt<ManagedObject>(address) = object;
    }
    return {1, object, command.fieldClass};
}

// Reduces both shapes to a holder and an array field, which GetArray and SetArray then use alike.
// For a plain array the holder is the target itself; for a list it is the list object, and the
// array field is the list's items field.
void ScriptArrayAccessor::Create(const ScriptTransferContext& context, const ZentuField* field,
                                 ScriptingClassRecord fieldClass)
{
    const ZentuType* type = ZentuApiFieldGetType(field);
    if (ZentuTypeGetTypeKind(type) == kScriptKindArray)
    {
        m_IsPlainArray = true;
        m_ArrayField = field;
        m_Holder = context.base;
        m_HolderIsObject = context.isObject;
        m_ElementClass = ZentuTypeGetClassOrElementClass(type);
        return;
    }
    m_IsPlainArray = false;
    m_ListField = field;
    m_ListTarget = context.base;
    m_ListTargetIsObject = context.isObject;
    m_ArrayField = static_cast<const ZentuField*>(ScriptingGetListItemsField(fieldClass));
    if (m_ArrayField != nullptr)
        m_ElementClass = ZentuTypeGetClassOrElementClass(ZentuApiFieldGetType(m_ArrayField));
    // The element class is already set here, so it can be asked for without a target. The holder
    // stays null, which makes GetArray return an empty slot and SetArray do nothing.
    if (context.base == nullptr || m_ArrayField == nullptr)
        return;
    ManagedObject* list = ReferenceAt<ManagedObject>(AddressIn(context.base, context.isObject, field));
    if (list == nullptr)
        list = NewDefaultConstructedObject(fieldClass);
    m_Holder = reinterpret_cast<uint8_t*>(list);
    m_HolderIsObject = 1;
}

ArraySlot ScriptArrayAccessor::GetArray() const
{
    if (m_Holder == nullptr || m_ArrayField == nullptr)
        return {};
    ManagedArray* array = ReferenceAt<ManagedArray>(AddressIn(m_Holder, m_HolderIsObject, m_ArrayField));
    if (array == nullptr)
        return {};
    if (m_IsPlainArray)
        return {array, static_cast<int32_t>(array->length)};
    // The count, not the array's length, bounds a list: three items in an array of four give
    // length 3.
    return {array, *ListCountAddress(m_Holder, m_ArrayField)};
}

void ScriptArrayAccessor::SetArray(const ArraySlot& slot)
{
    if (m_Holder == nullptr || m_ArrayField == nullptr)
        return;
    ReferenceAt<ManagedArray>(AddressIn(m_Holder, m_HolderIsObject, m_ArrayField)) = slot.array;
    if (m_IsPlainArray)
        return;
    *ListCountAddress(m_Holder, m_ArrayField) = slot.length < 0 ? 0 : slot.length;
    // Comes last, so a list made by Create enters the field with its array and count already set.
    // For a list that was there before, this writes back the same reference.
    ReferenceAt<uint8_t>(AddressIn(m_ListTarget, m_ListTargetIsObject, m_ListField)) = m_Holder;
}

// Changes only the slot; the field sees a new array once SetArray is called. With a count of 3
// over an array of 4, n = 3 keeps the array, while n = 4 allocates a new one although four would
// fit. A null slot gets an array even for n = 0.
void ResizeManagedArray(ArraySlot& slot, int32_t n, ScriptingClassRecord elementClass)
{
    // A list's item array may be longer than its count; it is kept when it can hold the n elements.
    if (slot.array != nullptr && slot.length == n && static_cast<int64_t>(slot.array->length) >= n)
        return;
    slot.array = ZentuApiArrayNew(elementClass, static_cast<uint32_t>(n));
    slot.length = slot.array != nullptr ? n : -1;
}

int32_t ScriptArrayElementSize(const ArraySlot& slot)
{
    return slot.array != nullptr ? ZentuApiClassArrayElementSize(ZentuApiObjectGetClass(&slot.array->object)) : 0;
}

// Elements start right after the array header. Nothing is checked here: the array must not be null
// and the index must lie within it. Widening before the multiplication matters, as index 70,000
// with 40,000-byte elements gives 2,800,000,000, past the int32_t range.
uint8_t* ScriptArrayElementAddress(const ArraySlot& slot, int32_t index)
{
    return reinterpret_cast<uint8_t*>(slot.array) + sizeof(ManagedArray) +
           static_cast<size_t>(index) * static_cast<size_t>(ScriptArrayElementSize(slot));
}

NestedTarget GetNestedObjectTarget(const SerializationCommand& command, const ScriptTransferContext& context)
{
    const bool isStruct = command.typeKind == kScriptKindValueType;
    if (context.base != nullptr)
    {
        if (isStruct)
            return {0, ScriptFieldAddress(context, command.offset), command.fieldClass};
        // Stored into the field, so that what is later written to the nested object reaches the
        // target.
        NestedObject nested = GetOrCreateNestedObject(command, context, true);
        return {1, reinterpret_cast<uint8_t*>(nested.object), command.fieldClass};
    }
    if (isStruct)
        return {0, nullptr, command.fieldClass};
    // No field receives this instance, and its constructor is not run; the caller holds it only
    // through the returned target.
    return {1, reinterpret_cast<uint8_t*>(ZentuApiObjectNew(command.fieldClass)), command.fieldClass};
}

NestedTarget GetNestedElementTarget(const SerializationCommand& command, const ArraySlot& slot, int32_t index)
{
    const bool isStruct = command.selectorKind == kScriptKindValueType;
    // The bound is the array's own length, not the slot's, so index 3 is accepted for a list of
    // three items in an array of four.
    if (slot.array == nullptr || index >= static_cast<int64_t>(slot.array->length))
        return {static_cast<uint8_t>(isStruct ? 0 : 1), nullptr, command.selectorClass};
    uint8_t* element = ScriptArrayElementAddress(slot, index);
    if (isStruct)
        return {0, element, command.selectorClass};
    // Bound by reference, so assigning a new instance below also puts it into the array element.
    ManagedObject*& object = ReferenceAt<ManagedObject>(element);
    if (object == nullptr)
        object = NewDefaultConstructedObject(command.selectorClass);
    return {1, reinterpret_cast<uint8_t*>(object), command.selectorClass};
}
