// System.Collections.Generic.List<T> and its enumerator: templates over the element's C++ type, and the
// class templates zentu-gen writes every closed instance's bodies over (`instance List<float>;` is all a
// program writes). The program declares List<X>, List<X>.Enumerator and the Action<X>, Predicate<X> and
// Comparison<X> the list calls (DelegateBodies.h writes those).
#pragma once

#include <cstring>
#include <utility>

#include "mscorlib.Types.gen.h"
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

[[noreturn]] inline void RaiseCapacityOutOfRange()
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
        nullptr, "System", "ArgumentOutOfRangeException", "capacity was less than the current size."));
}

// Storage of exactly `capacity` elements, the elements kept; below the count raises.
template <typename E, typename L>
void SetCapacity(L* list, int32_t capacity)
{
    if (capacity < list->_size)
        RaiseCapacityOutOfRange();
    if (capacity == Length(list->_items))
        return;
    zentu::vm::ManagedArray* items = capacity > 0 ? NewArgumentArray(list, capacity) : nullptr;
    if (list->_size > 0)
        std::memcpy(static_cast<void*>(Elements<E>(items)), Items<E>(list),
                    static_cast<size_t>(list->_size) * sizeof(E));
    list->_items = items;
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

// The bodies of every closed List<T>: zentu-gen writes each instance's methods as thunks over these
// (Collections.decl names them with bodies(...)). Self is the instance's struct, E the element's C++
// type as the prototypes give it (a reference is zentu::vm::ManagedObject*).
template <typename Self, typename E>
struct ListBodies
{
    using Method = const zentu::vm::ZentuMethod*;
    using Enumerator =
        typename zentu::gen::NestedType<Self, zentu::gen::kTypeDef_System_Collections_Generic_List_1_Enumerator>::type;

    static void ctor(Self*, Method) {}
    static void ctor_Int32(Self* self, int32_t capacity, Method)
    {
        if (capacity < 0)
            RaiseCapacityOutOfRange();
        if (capacity > 0)
            self->_items = NewArgumentArray(self, capacity);
    }
    static int32_t get_Capacity(Self* self, Method) { return Length(self->_items); }
    static void set_Capacity_Int32(Self* self, int32_t capacity, Method) { SetCapacity<E>(self, capacity); }
    static int32_t get_Count(Self* self, Method) { return self->_size; }
    static E get_Item_Int32(Self* self, int32_t index, Method) { return Get<E>(self, index); }
    static void set_Item_Int32_T(Self* self, int32_t index, E item, Method) { Set<E>(self, index, item); }
    static void Add_T(Self* self, E item, Method) { Insert<E>(self, self->_size, item); }
    static void Clear(Self* self, Method) { list::Clear<E>(self); }
    static bool Contains_T(Self* self, E item, Method) { return IndexOf<E>(self, item) >= 0; }
    static int32_t IndexOf_T(Self* self, E item, Method) { return list::IndexOf<E>(self, item); }
    static void Insert_Int32_T(Self* self, int32_t index, E item, Method) { Insert<E>(self, index, item); }
    static void RemoveAt_Int32(Self* self, int32_t index, Method) { RemoveAt<E>(self, index); }
    static bool Remove_T(Self* self, E item, Method) { return Remove<E>(self, item); }
    static bool System_Collections_Generic_ICollectionU3CTU3E_get_IsReadOnly(Self*, Method) { return false; }
    static void CopyTo_TArray_Int32(Self* self, zentu::vm::ManagedArray* array, int32_t arrayIndex, Method)
    {
        corlib::interfaces::CopyRange(self->_items, self->_size, array, arrayIndex, "arrayIndex");
    }
    static Enumerator* GetEnumerator(Self* self, Method) { return NewEnumerator<Enumerator>(self); }

    // The delegates' Invoke through the overloads zentu-gen writes on each instance's struct.
    template <typename Comparison>
    static void Sort_System_Comparison_1_T(Self* self, Comparison* comparison, Method)
    {
        RequireArgument(comparison, "comparison");
        Sort<E>(self, [comparison](E x, E y) { return Call_System_Comparison_1_Invoke_T_T(comparison, x, y); });
    }
    template <typename Predicate>
    static E Find_System_Predicate_1_T(Self* self, Predicate* match, Method)
    {
        RequireArgument(match, "match");
        return Find<E>(self, [match](E item) { return Call_System_Predicate_1_Invoke_T(match, item); });
    }
    template <typename Action>
    static void ForEach_System_Action_1_T(Self* self, Action* action, Method)
    {
        RequireArgument(action, "action");
        ForEach<E>(self, [action](E item) { Call_System_Action_1_Invoke_T(action, item); });
    }
};

// ... and of every closed List<T>.Enumerator.
template <typename Self, typename E>
struct EnumeratorBodies
{
    using Method = const zentu::vm::ZentuMethod*;

    static bool MoveNext(Self* self, Method) { return list::MoveNext<E>(self); }
    static void Reset(Self* self, Method) { ResetWalk(self, self->_list); }
    static void Dispose(Self*, Method) {}
    static E get_Current(Self* self, Method) { return self->_current; }
    static zentu::vm::ManagedObject* System_Collections_IEnumerator_get_Current(Self* self, Method)
    {
        return BoxedCurrent<E>(self);
    }
};
} // namespace corlib::list
