// System.Collections.Generic.List<T>: one template over the element's C++ type, written out for the
// shared reference form (Object) and for Int32.
#include <cstring>
#include <type_traits>

#include "mscorlib.gen.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedClass;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace {

constexpr int32_t kDefaultCapacity = 4;

[[noreturn]] void RaiseOutOfRange()
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
        nullptr, "System", "ArgumentOutOfRangeException", "Index was out of range. Must be non-negative and less than the size of the collection."));
}

// The list's own element class: its generic argument (the shared code serves every reference type).
ManagedClass* ElementClass(ManagedObject* list)
{
    return zentu::vm::ZentuClassFromType(list->klass->genericClass->context.classInst->typeArgv[0]);
}

template <typename E, typename L> E* Items(L* list)
{
    return static_cast<E*>(zentu::vm::ZentuArrayGetElementAddress(list->_items, sizeof(E), 0));
}

// Reference elements compare with their virtual Equals (null equals only null), values bit for bit.
template <typename E> bool ElementEquals(E a, E b)
{
    if constexpr (std::is_pointer_v<E>) {
        if (!a || !b)
            return a == b;
        const ZentuMethod* equals = a->klass->vtable[zentu::gen::kSlot_System_Object_Equals];
        using Fn = bool (*)(ManagedObject*, ManagedObject*, const ZentuMethod*);
        return reinterpret_cast<Fn>(equals->methodPointer)(a, b, equals);
    } else {
        return std::memcmp(&a, &b, sizeof(E)) == 0;
    }
}

template <typename E, typename L> void EnsureCapacity(L* list, int32_t needed)
{
    const int32_t capacity = list->_items ? static_cast<int32_t>(list->_items->length) : 0;
    if (needed <= capacity)
        return;
    int32_t grown = capacity == 0 ? kDefaultCapacity : capacity * 2;
    if (grown < needed)
        grown = needed;
    ManagedArray* items = zentu::vm::ZentuArrayNewFromElementClass(ElementClass(reinterpret_cast<ManagedObject*>(list)), grown);
    if (list->_size > 0)
        std::memcpy(zentu::vm::ZentuArrayGetElementAddress(items, sizeof(E), 0), Items<E>(list), static_cast<size_t>(list->_size) * sizeof(E));
    list->_items = items;
}

template <typename E, typename L> int32_t IndexOf(L* list, E item)
{
    for (int32_t i = 0; i < list->_size; ++i)
        if (ElementEquals(Items<E>(list)[i], item))
            return i;
    return -1;
}

template <typename E, typename L> void Insert(L* list, int32_t index, E item)
{
    if (index < 0 || index > list->_size)
        RaiseOutOfRange();
    EnsureCapacity<E>(list, list->_size + 1);
    E* items = Items<E>(list);
    std::memmove(items + index + 1, items + index, static_cast<size_t>(list->_size - index) * sizeof(E));
    items[index] = item;
    ++list->_size;
    ++list->_version;
}

template <typename E, typename L> void RemoveAt(L* list, int32_t index)
{
    if (index < 0 || index >= list->_size)
        RaiseOutOfRange();
    E* items = Items<E>(list);
    std::memmove(items + index, items + index + 1, static_cast<size_t>(list->_size - index - 1) * sizeof(E));
    --list->_size;
    items[list->_size] = E{};
    ++list->_version;
}

template <typename E, typename L> void Clear(L* list)
{
    if (list->_size > 0)
        std::memset(static_cast<void*>(Items<E>(list)), 0, static_cast<size_t>(list->_size) * sizeof(E));
    list->_size = 0;
    ++list->_version;
}

template <typename E, typename L> E Get(L* list, int32_t index)
{
    if (index < 0 || index >= list->_size)
        RaiseOutOfRange();
    return Items<E>(list)[index];
}

template <typename E, typename L> void Set(L* list, int32_t index, E item)
{
    if (index < 0 || index >= list->_size)
        RaiseOutOfRange();
    Items<E>(list)[index] = item;
    ++list->_version;
}

} // namespace

#define ZENTU_LIST_BODIES(SUFFIX, E)                                                                                                   \
    using List_##SUFFIX = System_Collections_Generic_List_1__##SUFFIX##_t;                                                             \
    void System_Collections_Generic_List_1__##SUFFIX##_ctor(List_##SUFFIX*, const ZentuMethod*) {}                                    \
    int32_t System_Collections_Generic_List_1__##SUFFIX##_get_Count(List_##SUFFIX* __this, const ZentuMethod*) { return __this->_size; } \
    E System_Collections_Generic_List_1__##SUFFIX##_get_Item(List_##SUFFIX* __this, int32_t index_, const ZentuMethod*)               \
    {                                                                                                                                  \
        return Get<E>(__this, index_);                                                                                                 \
    }                                                                                                                                  \
    void System_Collections_Generic_List_1__##SUFFIX##_set_Item(List_##SUFFIX* __this, int32_t index_, E item_, const ZentuMethod*)   \
    {                                                                                                                                  \
        Set<E>(__this, index_, item_);                                                                                                 \
    }                                                                                                                                  \
    void System_Collections_Generic_List_1__##SUFFIX##_Add(List_##SUFFIX* __this, E item_, const ZentuMethod*)                        \
    {                                                                                                                                  \
        Insert<E>(__this, __this->_size, item_);                                                                                       \
    }                                                                                                                                  \
    void System_Collections_Generic_List_1__##SUFFIX##_Clear(List_##SUFFIX* __this, const ZentuMethod*) { Clear<E>(__this); }         \
    bool System_Collections_Generic_List_1__##SUFFIX##_Contains(List_##SUFFIX* __this, E item_, const ZentuMethod*)                   \
    {                                                                                                                                  \
        return IndexOf<E>(__this, item_) >= 0;                                                                                         \
    }                                                                                                                                  \
    int32_t System_Collections_Generic_List_1__##SUFFIX##_IndexOf(List_##SUFFIX* __this, E item_, const ZentuMethod*)                 \
    {                                                                                                                                  \
        return IndexOf<E>(__this, item_);                                                                                              \
    }                                                                                                                                  \
    void System_Collections_Generic_List_1__##SUFFIX##_Insert(List_##SUFFIX* __this, int32_t index_, E item_, const ZentuMethod*)     \
    {                                                                                                                                  \
        Insert<E>(__this, index_, item_);                                                                                              \
    }                                                                                                                                  \
    void System_Collections_Generic_List_1__##SUFFIX##_RemoveAt(List_##SUFFIX* __this, int32_t index_, const ZentuMethod*)            \
    {                                                                                                                                  \
        RemoveAt<E>(__this, index_);                                                                                                   \
    }                                                                                                                                  \
    bool System_Collections_Generic_List_1__##SUFFIX##_Remove(List_##SUFFIX* __this, E item_, const ZentuMethod*)                     \
    {                                                                                                                                  \
        const int32_t index = IndexOf<E>(__this, item_);                                                                               \
        if (index < 0)                                                                                                                 \
            return false;                                                                                                              \
        RemoveAt<E>(__this, index);                                                                                                    \
        return true;                                                                                                                   \
    }

ZENTU_LIST_BODIES(Object, ManagedObject*)
ZENTU_LIST_BODIES(Int32, int32_t)
