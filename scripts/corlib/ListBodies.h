// System.Collections.Generic.List<T> and its enumerator: templates over the element's C++ type and the
// macro that writes the bodies of one instance. A program writes out its own instances with
//   ZENTU_LIST_BODIES(Single, float)   // List<float> and its enumerator
// after including its generated headers; the program declares List<X>, List<X>.Enumerator and the
// Action<X>, Predicate<X> and Comparison<X> the list calls (DelegateBodies.h writes those).
#pragma once

#include <cstring>
#include <utility>

#include "mscorlib.gen.h"
#include "scripts/corlib/CollectionInterfaceBodies.h"
#include "scripts/corlib/CollectionSupport.h"
#include "scripts/corlib/ObjectEquality.h"
#include "scripts/corlib/ObjectOrdering.h"

namespace corlib::list
{
using namespace corlib::collections;

inline constexpr int32_t kDefaultCapacity = 4;

[[noreturn]] inline void RaiseOutOfRange()
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
        nullptr, "System", "ArgumentOutOfRangeException",
        "Index was out of range. Must be non-negative and less than the size of the collection."));
}

template <typename E, typename L>
E* Items(L* list)
{
    return Elements<E>(list->_items);
}

template <typename E, typename L>
void EnsureCapacity(L* list, int32_t needed)
{
    const int32_t capacity = Length(list->_items);
    if (needed <= capacity)
        return;
    int32_t grown = capacity == 0 ? kDefaultCapacity : capacity * 2;
    if (grown < needed)
        grown = needed;
    zentu::vm::ManagedArray* items = NewArgumentArray(list, grown);
    if (list->_size > 0)
        std::memcpy(static_cast<void*>(Elements<E>(items)), Items<E>(list),
                    static_cast<size_t>(list->_size) * sizeof(E));
    list->_items = items;
}

template <typename E, typename L>
int32_t IndexOf(L* list, E item)
{
    zentu::vm::ManagedClass* valueClass = StructClass<E>(list);
    for (int32_t i = 0; i < list->_size; ++i)
        if (ManagedEquals(Items<E>(list)[i], item, valueClass))
            return i;
    return -1;
}

template <typename E, typename L>
void Insert(L* list, int32_t index, E item)
{
    if (index < 0 || index > list->_size)
        RaiseOutOfRange();
    EnsureCapacity<E>(list, list->_size + 1);
    E* items = Items<E>(list);
    std::memmove(static_cast<void*>(items + index + 1), items + index,
                 static_cast<size_t>(list->_size - index) * sizeof(E));
    items[index] = item;
    ++list->_size;
    ++list->_version;
}

template <typename E, typename L>
void RemoveAt(L* list, int32_t index)
{
    if (index < 0 || index >= list->_size)
        RaiseOutOfRange();
    E* items = Items<E>(list);
    std::memmove(static_cast<void*>(items + index), items + index + 1,
                 static_cast<size_t>(list->_size - index - 1) * sizeof(E));
    --list->_size;
    items[list->_size] = E{};
    ++list->_version;
}

template <typename E, typename L>
bool Remove(L* list, E item)
{
    const int32_t index = IndexOf<E>(list, item);
    if (index < 0)
        return false;
    RemoveAt<E>(list, index);
    return true;
}

template <typename E, typename L>
void Clear(L* list)
{
    if (list->_size > 0)
        std::memset(static_cast<void*>(Items<E>(list)), 0, static_cast<size_t>(list->_size) * sizeof(E));
    list->_size = 0;
    ++list->_version;
}

template <typename E, typename L>
E Get(L* list, int32_t index)
{
    if (index < 0 || index >= list->_size)
        RaiseOutOfRange();
    return Items<E>(list)[index];
}

template <typename E, typename L>
void Set(L* list, int32_t index, E item)
{
    if (index < 0 || index >= list->_size)
        RaiseOutOfRange();
    Items<E>(list)[index] = item;
    ++list->_version;
}

// Of the enumerator class over the list's own argument (List<string>.Enumerator for a List<string>), so it
// implements the IEnumerator<T> the caller asks for; the shared code runs it.
template <typename En, typename L>
En* NewEnumerator(L* list)
{
    auto* enumerator = NewSibling<En>(list, zentu::gen::kTypeDef_System_Collections_Generic_List_1_Enumerator);
    enumerator->_list = list;
    enumerator->_index = 0;
    enumerator->_version = list->_version;
    return enumerator;
}

// _index is the next element; past the end it is _size + 1.
template <typename E, typename En>
bool MoveNext(En* enumerator)
{
    auto* list = enumerator->_list;
    RequireUnchanged(enumerator, list);
    if (enumerator->_index < list->_size)
    {
        enumerator->_current = Items<E>(list)[enumerator->_index];
        ++enumerator->_index;
        return true;
    }
    enumerator->_index = list->_size + 1;
    enumerator->_current = E{};
    return false;
}

// The non-generic Current: boxed, and only between a successful MoveNext and the end.
template <typename E, typename En>
zentu::vm::ManagedObject* BoxedCurrent(En* enumerator)
{
    RequireInWalk(enumerator, enumerator->_list->_size);
    return BoxAs(ArgumentClass(enumerator->_list), enumerator->_current);
}

// In place and bounded for any comparison, even one that answers inconsistently; not stable. The
// array is held in a local so a comparison that makes the list regrow cannot free it under the sort.
template <typename E, typename L, typename Compare>
void Sort(L* list, Compare compare)
{
    zentu::vm::ManagedArray* array = list->_items;
    const int32_t n = list->_size;
    if (n < 2)
        return;
    E* a = Elements<E>(array);
    HeapSort(
        n, [&](int32_t i, int32_t j) { return compare(a[i], a[j]); },
        [&](int32_t i, int32_t j) { std::swap(a[i], a[j]); });
    ++list->_version;
}

template <typename E, typename L, typename Match>
E Find(L* list, Match match)
{
    for (int32_t i = 0; i < list->_size; ++i)
    {
        E item = Items<E>(list)[i];
        if (match(item))
            return item;
    }
    return E{};
}

// Each element in order; an action that changes the list stops the walk.
template <typename E, typename L, typename Action>
void ForEach(L* list, Action action)
{
    const int32_t version = list->_version;
    for (int32_t i = 0; i < list->_size; ++i)
    {
        action(Items<E>(list)[i]);
        if (list->_version != version)
            RaiseInvalidOperation(kModified);
    }
}
} // namespace corlib::list

// The bodies of List<SUFFIX> and its enumerator; E is the element's C++ type as the generated prototypes
// give it (a reference is zentu::vm::ManagedObject*).
// Needs the instance lines of List<X> and List<X>.Enumerator; a missing one stops the build at the
// static_assert, which names the instance's method token.
#define ZENTU_LIST_BODIES(SUFFIX, E)                                                                                   \
    static_assert(zentu::gen::kToken_System_Collections_Generic_List_1_Enumerator_##SUFFIX##_MoveNext != 0u,           \
                  "declare the instance List<...>.Enumerator");                                                        \
    void System_Collections_Generic_List_1_##SUFFIX##_ctor(System_Collections_Generic_List_1_##SUFFIX##_t*,            \
                                                           const zentu::vm::ZentuMethod*)                              \
    {                                                                                                                  \
    }                                                                                                                  \
    int32_t System_Collections_Generic_List_1_##SUFFIX##_get_Count(                                                    \
        System_Collections_Generic_List_1_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)                           \
    {                                                                                                                  \
        return self->_size;                                                                                            \
    }                                                                                                                  \
    E System_Collections_Generic_List_1_##SUFFIX##_get_Item_Int32(                                                     \
        System_Collections_Generic_List_1_##SUFFIX##_t* self, int32_t index_, const zentu::vm::ZentuMethod*)           \
    {                                                                                                                  \
        return corlib::list::Get<E>(self, index_);                                                                     \
    }                                                                                                                  \
    void System_Collections_Generic_List_1_##SUFFIX##_set_Item_Int32_T(                                                \
        System_Collections_Generic_List_1_##SUFFIX##_t* self, int32_t index_, E item_, const zentu::vm::ZentuMethod*)  \
    {                                                                                                                  \
        corlib::list::Set<E>(self, index_, item_);                                                                     \
    }                                                                                                                  \
    void System_Collections_Generic_List_1_##SUFFIX##_Add_T(System_Collections_Generic_List_1_##SUFFIX##_t* self,      \
                                                            E item_, const zentu::vm::ZentuMethod*)                    \
    {                                                                                                                  \
        corlib::list::Insert<E>(self, self->_size, item_);                                                             \
    }                                                                                                                  \
    void System_Collections_Generic_List_1_##SUFFIX##_Clear(System_Collections_Generic_List_1_##SUFFIX##_t* self,      \
                                                            const zentu::vm::ZentuMethod*)                             \
    {                                                                                                                  \
        corlib::list::Clear<E>(self);                                                                                  \
    }                                                                                                                  \
    bool System_Collections_Generic_List_1_##SUFFIX##_Contains_T(System_Collections_Generic_List_1_##SUFFIX##_t* self, \
                                                                 E item_, const zentu::vm::ZentuMethod*)               \
    {                                                                                                                  \
        return corlib::list::IndexOf<E>(self, item_) >= 0;                                                             \
    }                                                                                                                  \
    int32_t System_Collections_Generic_List_1_##SUFFIX##_IndexOf_T(                                                    \
        System_Collections_Generic_List_1_##SUFFIX##_t* self, E item_, const zentu::vm::ZentuMethod*)                  \
    {                                                                                                                  \
        return corlib::list::IndexOf<E>(self, item_);                                                                  \
    }                                                                                                                  \
    void System_Collections_Generic_List_1_##SUFFIX##_Insert_Int32_T(                                                  \
        System_Collections_Generic_List_1_##SUFFIX##_t* self, int32_t index_, E item_, const zentu::vm::ZentuMethod*)  \
    {                                                                                                                  \
        corlib::list::Insert<E>(self, index_, item_);                                                                  \
    }                                                                                                                  \
    void System_Collections_Generic_List_1_##SUFFIX##_RemoveAt_Int32(                                                  \
        System_Collections_Generic_List_1_##SUFFIX##_t* self, int32_t index_, const zentu::vm::ZentuMethod*)           \
    {                                                                                                                  \
        corlib::list::RemoveAt<E>(self, index_);                                                                       \
    }                                                                                                                  \
    bool System_Collections_Generic_List_1_##SUFFIX##_Remove_T(System_Collections_Generic_List_1_##SUFFIX##_t* self,   \
                                                               E item_, const zentu::vm::ZentuMethod*)                 \
    {                                                                                                                  \
        return corlib::list::Remove<E>(self, item_);                                                                   \
    }                                                                                                                  \
    System_Collections_Generic_List_1_Enumerator_##SUFFIX##_t*                                                         \
        System_Collections_Generic_List_1_##SUFFIX##_GetEnumerator(                                                    \
            System_Collections_Generic_List_1_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)                       \
    {                                                                                                                  \
        return corlib::list::NewEnumerator<System_Collections_Generic_List_1_Enumerator_##SUFFIX##_t>(self);           \
    }                                                                                                                  \
    bool System_Collections_Generic_List_1_Enumerator_##SUFFIX##_MoveNext(                                             \
        System_Collections_Generic_List_1_Enumerator_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)                \
    {                                                                                                                  \
        return corlib::list::MoveNext<E>(self);                                                                        \
    }                                                                                                                  \
    void System_Collections_Generic_List_1_Enumerator_##SUFFIX##_Reset(                                                \
        System_Collections_Generic_List_1_Enumerator_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)                \
    {                                                                                                                  \
        corlib::collections::ResetWalk(self, self->_list);                                                             \
    }                                                                                                                  \
    void System_Collections_Generic_List_1_Enumerator_##SUFFIX##_Dispose(                                              \
        System_Collections_Generic_List_1_Enumerator_##SUFFIX##_t*, const zentu::vm::ZentuMethod*)                     \
    {                                                                                                                  \
    }                                                                                                                  \
    E System_Collections_Generic_List_1_Enumerator_##SUFFIX##_get_Current(                                             \
        System_Collections_Generic_List_1_Enumerator_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)                \
    {                                                                                                                  \
        return self->_current;                                                                                         \
    }                                                                                                                  \
    zentu::vm::ManagedObject*                                                                                          \
        System_Collections_Generic_List_1_Enumerator_##SUFFIX##_System_Collections_IEnumerator_get_Current(            \
            System_Collections_Generic_List_1_Enumerator_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)            \
    {                                                                                                                  \
        return corlib::list::BoxedCurrent<E>(self);                                                                    \
    }                                                                                                                  \
    void System_Collections_Generic_List_1_##SUFFIX##_Sort_System_Comparison_1_T(                                      \
        System_Collections_Generic_List_1_##SUFFIX##_t* self, System_Comparison_1_##SUFFIX##_t* comparison_,           \
        const zentu::vm::ZentuMethod*)                                                                                 \
    {                                                                                                                  \
        corlib::collections::RequireArgument(comparison_, "comparison");                                               \
        corlib::list::Sort<E>(self, [comparison_](E x, E y)                                                            \
                              { return Call_System_Comparison_1_##SUFFIX##_Invoke_T_T(comparison_, x, y); });          \
    }                                                                                                                  \
    E System_Collections_Generic_List_1_##SUFFIX##_Find_System_Predicate_1_T(                                          \
        System_Collections_Generic_List_1_##SUFFIX##_t* self, System_Predicate_1_##SUFFIX##_t* match_,                 \
        const zentu::vm::ZentuMethod*)                                                                                 \
    {                                                                                                                  \
        corlib::collections::RequireArgument(match_, "match");                                                         \
        return corlib::list::Find<E>(self, [match_](E item)                                                            \
                                     { return Call_System_Predicate_1_##SUFFIX##_Invoke_T(match_, item); });           \
    }                                                                                                                  \
    void System_Collections_Generic_List_1_##SUFFIX##_ForEach_System_Action_1_T(                                       \
        System_Collections_Generic_List_1_##SUFFIX##_t* self, System_Action_1_##SUFFIX##_t* action_,                   \
        const zentu::vm::ZentuMethod*)                                                                                 \
    {                                                                                                                  \
        corlib::collections::RequireArgument(action_, "action");                                                       \
        corlib::list::ForEach<E>(self,                                                                                 \
                                 [action_](E item) { Call_System_Action_1_##SUFFIX##_Invoke_T(action_, item); });      \
    }                                                                                                                  \
    ZENTU_LIST_INTERFACE_BODIES(SUFFIX, E)
