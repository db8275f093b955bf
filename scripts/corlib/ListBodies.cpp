// System.Collections.Generic.List<T>: one template over the element's C++ type, written out for the
// shared reference form (Object) and for Int32.
#include <cstring>
#include <type_traits>
#include <utility>

#include "mscorlib.gen.h"
#include "scripts/corlib/ObjectEquality.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/Object.h"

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
template <typename E> bool ElementEquals(E a, E b) { return corlib::ManagedEquals(a, b); }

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

[[noreturn]] void RaiseInvalidOperation(const char* message)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewInvalidOperation(message));
}

constexpr const char* kModified = "Collection was modified; enumeration operation may not execute.";

// The enumerator is of ListEnumerator over the list's own argument (ListEnumerator<string> for a
// List<string>), so it implements the IEnumerator<T> the caller asks for; the shared code runs it.
template <typename En, typename L> En* NewEnumerator(L* list)
{
    auto* owner = reinterpret_cast<ManagedObject*>(list);
    ManagedClass* klass = zentu::vm::ZentuGenericClassGetClass(zentu::vm::ZentuGenericClassGet(
        zentu::gen::kTypeDef_System_Collections_Generic_ListEnumerator_1, owner->klass->genericClass->context.classInst));
    auto* enumerator = reinterpret_cast<En*>(zentu::vm::ZentuObjectNew(klass));
    enumerator->_list = list;
    enumerator->_index = 0;
    enumerator->_version = list->_version;
    return enumerator;
}

template <typename E, typename En> bool MoveNext(En* enumerator)
{
    auto* list = enumerator->_list;
    if (enumerator->_version != list->_version)
        RaiseInvalidOperation(kModified);
    if (enumerator->_index < list->_size) {
        enumerator->_current = Items<E>(list)[enumerator->_index];
        ++enumerator->_index;
        return true;
    }
    enumerator->_index = list->_size + 1;
    enumerator->_current = E{};
    return false;
}

template <typename E, typename En> void Reset(En* enumerator)
{
    if (enumerator->_version != enumerator->_list->_version)
        RaiseInvalidOperation(kModified);
    enumerator->_index = 0;
    enumerator->_current = E{};
}

// The non-generic Current: boxed, and only between a successful MoveNext and the end.
template <typename E, typename En> ManagedObject* BoxedCurrent(En* enumerator)
{
    if (enumerator->_index == 0 || enumerator->_index == enumerator->_list->_size + 1)
        RaiseInvalidOperation("Enumeration has either not started or has already finished.");
    if constexpr (std::is_pointer_v<E>) {
        return enumerator->_current;
    } else {
        E value = enumerator->_current;
        return zentu::vm::ZentuBox(ElementClass(reinterpret_cast<ManagedObject*>(enumerator->_list)), &value);
    }
}

void RequireArgument(const void* value, const char* name)
{
    if (!value)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull(name));
}

// In place and bounded for any comparison, even one that answers inconsistently; not stable. The
// array is held in a local so a comparison that makes the list regrow cannot free it under the sort.
template <typename E, typename L, typename Compare> void Sort(L* list, Compare compare)
{
    ManagedArray* array = list->_items;
    const int32_t n = list->_size;
    if (n < 2)
        return;
    E* a = static_cast<E*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(E), 0));
    auto sift = [&](int32_t root, int32_t end) {
        for (;;) {
            int32_t child = 2 * root + 1;
            if (child >= end)
                return;
            if (child + 1 < end && compare(a[child], a[child + 1]) < 0)
                ++child;
            if (compare(a[root], a[child]) >= 0)
                return;
            std::swap(a[root], a[child]);
            root = child;
        }
    };
    for (int32_t i = n / 2 - 1; i >= 0; --i)
        sift(i, n);
    for (int32_t end = n - 1; end > 0; --end) {
        std::swap(a[0], a[end]);
        sift(0, end);
    }
    ++list->_version;
}

// Each element in order; an action that changes the list stops the walk.
template <typename E, typename L, typename Action> void ForEach(L* list, Action action)
{
    const int32_t version = list->_version;
    for (int32_t i = 0; i < list->_size; ++i) {
        action(Items<E>(list)[i]);
        if (list->_version != version)
            RaiseInvalidOperation(kModified);
    }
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
    }                                                                                                                                  \
    using ListEnumerator_##SUFFIX = System_Collections_Generic_ListEnumerator_1__##SUFFIX##_t;                                        \
    ListEnumerator_##SUFFIX* System_Collections_Generic_List_1__##SUFFIX##_GetEnumerator(List_##SUFFIX* __this, const ZentuMethod*)   \
    {                                                                                                                                  \
        return NewEnumerator<ListEnumerator_##SUFFIX>(__this);                                                                         \
    }                                                                                                                                  \
    bool System_Collections_Generic_ListEnumerator_1__##SUFFIX##_MoveNext(ListEnumerator_##SUFFIX* __this, const ZentuMethod*)        \
    {                                                                                                                                  \
        return MoveNext<E>(__this);                                                                                                    \
    }                                                                                                                                  \
    void System_Collections_Generic_ListEnumerator_1__##SUFFIX##_Reset(ListEnumerator_##SUFFIX* __this, const ZentuMethod*)           \
    {                                                                                                                                  \
        Reset<E>(__this);                                                                                                              \
    }                                                                                                                                  \
    void System_Collections_Generic_ListEnumerator_1__##SUFFIX##_Dispose(ListEnumerator_##SUFFIX*, const ZentuMethod*) {}             \
    E System_Collections_Generic_ListEnumerator_1__##SUFFIX##_get_Current(ListEnumerator_##SUFFIX* __this, const ZentuMethod*)        \
    {                                                                                                                                  \
        return __this->_current;                                                                                                       \
    }                                                                                                                                  \
    ManagedObject* System_Collections_Generic_ListEnumerator_1__##SUFFIX##_System_Collections_IEnumerator_get_Current(                \
        ListEnumerator_##SUFFIX* __this, const ZentuMethod*)                                                                           \
    {                                                                                                                                  \
        return BoxedCurrent<E>(__this);                                                                                                \
    }                                                                                                                                  \
    void System_Collections_Generic_List_1__##SUFFIX##_Sort(List_##SUFFIX* __this, System_Comparison_1__##SUFFIX##_t* comparison_,    \
                                                            const ZentuMethod*)                                                        \
    {                                                                                                                                  \
        RequireArgument(comparison_, "comparison");                                                                                    \
        Sort<E>(__this, [comparison_](E x, E y) { return System_Comparison_1__##SUFFIX##_Invoke(comparison_, x, y, nullptr); });      \
    }                                                                                                                                  \
    E System_Collections_Generic_List_1__##SUFFIX##_Find(List_##SUFFIX* __this, System_Predicate_1__##SUFFIX##_t* match_,              \
                                                         const ZentuMethod*)                                                           \
    {                                                                                                                                  \
        RequireArgument(match_, "match");                                                                                              \
        for (int32_t i = 0; i < __this->_size; ++i) {                                                                                  \
            E item = Items<E>(__this)[i];                                                                                              \
            if (System_Predicate_1__##SUFFIX##_Invoke(match_, item, nullptr))                                                          \
                return item;                                                                                                           \
        }                                                                                                                              \
        return {};                                                                                                                     \
    }                                                                                                                                  \
    void System_Collections_Generic_List_1__##SUFFIX##_ForEach(List_##SUFFIX* __this, System_Action_1__##SUFFIX##_t* action_,          \
                                                               const ZentuMethod*)                                                     \
    {                                                                                                                                  \
        RequireArgument(action_, "action");                                                                                            \
        ForEach<E>(__this, [action_](E item) { System_Action_1__##SUFFIX##_Invoke(action_, item, nullptr); });                       \
    }

ZENTU_LIST_BODIES(Object, ManagedObject*)
ZENTU_LIST_BODIES(Int32, int32_t)
