// System.Collections.Generic.HashSet<T> and its enumerator: chained hashing over parallel arrays, templates
// over the element's C++ type and the macro that writes one instance's bodies. A program writes out
//   ZENTU_HASH_SET_BODIES(Single, float)   // HashSet<float> and its enumerator
// References hash and compare through their virtual GetHashCode and Equals; null is a valid element.
#pragma once

#include "mscorlib.gen.h"
#include "scripts/corlib/CollectionSupport.h"
#include "scripts/corlib/ObjectEquality.h"

namespace corlib::hashset
{
using namespace corlib::collections;

template <typename E, typename H> int32_t HashOf(H* set, E item) { return ManagedHashCode(item, StructClass<E>(set)) & 0x7fffffff; }

template <typename E, typename H> int32_t Find(H* set, E item, int32_t hash)
{
    if (!set->_buckets)
        return -1;
    const int32_t capacity = Length(set->_buckets);
    for (int32_t i = Elements<int32_t>(set->_buckets)[hash % capacity] - 1; i >= 0; i = Elements<int32_t>(set->_next)[i])
        if (Elements<int32_t>(set->_hashes)[i] == hash && ManagedEquals(Elements<E>(set->_slots)[i], item, StructClass<E>(set)))
            return i;
    return -1;
}

template <typename E, typename H> bool Contains(H* set, E item) { return Find<E>(set, item, HashOf(set, item)) >= 0; }

// Doubles the entry arrays and relinks the entries; it runs only when the free list is empty, so every
// entry below _used is live.
template <typename E, typename H> void Grow(H* set)
{
    const int32_t old = Length(set->_slots);
    const int32_t capacity = old == 0 ? 4 : old * 2;
    zentu::vm::ManagedArray* slots = NewArgumentArray(set, capacity);
    zentu::vm::ManagedArray* hashes = NewInt32Array(capacity);
    zentu::vm::ManagedArray* next = NewInt32Array(capacity);
    zentu::vm::ManagedArray* buckets = NewInt32Array(capacity);
    for (int32_t i = 0; i < set->_used; ++i) {
        Elements<E>(slots)[i] = Elements<E>(set->_slots)[i];
        const int32_t hash = Elements<int32_t>(set->_hashes)[i];
        Elements<int32_t>(hashes)[i] = hash;
        int32_t& head = Elements<int32_t>(buckets)[hash % capacity];
        Elements<int32_t>(next)[i] = head - 1;
        head = i + 1;
    }
    set->_slots = slots;
    set->_hashes = hashes;
    set->_next = next;
    set->_buckets = buckets;
}

template <typename E, typename H> bool Add(H* set, E item)
{
    const int32_t hash = HashOf(set, item);
    if (Find<E>(set, item, hash) >= 0)
        return false;
    int32_t index;
    if (set->_freeList >= 0) {
        index = set->_freeList;
        set->_freeList = Elements<int32_t>(set->_next)[index];
    } else {
        if (!set->_slots || set->_used == Length(set->_slots))
            Grow<E>(set);
        index = set->_used++;
    }
    const int32_t capacity = Length(set->_buckets);
    Elements<E>(set->_slots)[index] = item;
    Elements<int32_t>(set->_hashes)[index] = hash;
    int32_t& head = Elements<int32_t>(set->_buckets)[hash % capacity];
    Elements<int32_t>(set->_next)[index] = head - 1;
    head = index + 1;
    ++set->_size;
    ++set->_version;
    return true;
}

template <typename E, typename H> bool Remove(H* set, E item)
{
    const int32_t hash = HashOf(set, item);
    if (!set->_buckets)
        return false;
    const int32_t capacity = Length(set->_buckets);
    int32_t* link = &Elements<int32_t>(set->_buckets)[hash % capacity];
    bool fromBucket = true;
    for (int32_t i = *link - 1; i >= 0;) {
        if (Elements<int32_t>(set->_hashes)[i] == hash && ManagedEquals(Elements<E>(set->_slots)[i], item, StructClass<E>(set))) {
            const int32_t following = Elements<int32_t>(set->_next)[i];
            *link = fromBucket ? following + 1 : following;
            Elements<int32_t>(set->_hashes)[i] = -1;
            Elements<E>(set->_slots)[i] = E{};
            Elements<int32_t>(set->_next)[i] = set->_freeList;
            set->_freeList = i;
            --set->_size;
            ++set->_version;
            return true;
        }
        link = &Elements<int32_t>(set->_next)[i];
        fromBucket = false;
        i = *link;
    }
    return false;
}

template <typename H> void Clear(H* set)
{
    set->_buckets = nullptr;
    set->_next = nullptr;
    set->_hashes = nullptr;
    set->_slots = nullptr;
    set->_used = 0;
    set->_size = 0;
    set->_freeList = -1;
    ++set->_version;
}

// Of the enumerator class over the set's own argument, so it implements the IEnumerator<T> asked for.
template <typename En, typename H> En* NewEnumerator(H* set)
{
    auto* enumerator = NewSibling<En>(set, zentu::gen::kTypeDef_System_Collections_Generic_HashSet_1_Enumerator);
    enumerator->_set = set;
    enumerator->_index = 0;
    enumerator->_version = set->_version;
    return enumerator;
}

// _index is the next slot to look at; past the end it is _used + 1.
template <typename E, typename En> bool MoveNext(En* enumerator)
{
    auto* set = enumerator->_set;
    if (enumerator->_version != set->_version)
        RaiseInvalidOperation(kModified);
    while (enumerator->_index < set->_used) {
        const int32_t i = enumerator->_index++;
        if (Elements<int32_t>(set->_hashes)[i] >= 0) {
            enumerator->_current = Elements<E>(set->_slots)[i];
            return true;
        }
    }
    enumerator->_index = set->_used + 1;
    enumerator->_current = E{};
    return false;
}

template <typename E, typename En> void Reset(En* enumerator)
{
    if (enumerator->_version != enumerator->_set->_version)
        RaiseInvalidOperation(kModified);
    enumerator->_index = 0;
    enumerator->_current = E{};
}

template <typename E, typename En> zentu::vm::ManagedObject* BoxedCurrent(En* enumerator)
{
    if (enumerator->_index == 0 || enumerator->_index == enumerator->_set->_used + 1)
        RaiseInvalidOperation(kCantHappen);
    return BoxAs(ArgumentClass(enumerator->_set), enumerator->_current);
}
} // namespace corlib::hashset

// Needs the instance lines of HashSet<X> and HashSet<X>.Enumerator (checked as in ListBodies.h).
#define ZENTU_HASH_SET_BODIES(SUFFIX, E)                                                                                                \
    static_assert(zentu::gen::kToken_System_Collections_Generic_HashSet_1_Enumerator__##SUFFIX##_MoveNext != 0u,                        \
                  "declare the instance HashSet<...>.Enumerator");                                                                     \
    void System_Collections_Generic_HashSet_1__##SUFFIX##_ctor(System_Collections_Generic_HashSet_1__##SUFFIX##_t* __this,             \
                                                               const zentu::vm::ZentuMethod*)                                           \
    {                                                                                                                                   \
        __this->_freeList = -1;                                                                                                         \
    }                                                                                                                                   \
    int32_t System_Collections_Generic_HashSet_1__##SUFFIX##_get_Count(System_Collections_Generic_HashSet_1__##SUFFIX##_t* __this,     \
                                                                       const zentu::vm::ZentuMethod*)                                   \
    {                                                                                                                                   \
        return __this->_size;                                                                                                           \
    }                                                                                                                                   \
    bool System_Collections_Generic_HashSet_1__##SUFFIX##_Add(System_Collections_Generic_HashSet_1__##SUFFIX##_t* __this, E item_,     \
                                                              const zentu::vm::ZentuMethod*)                                            \
    {                                                                                                                                   \
        return corlib::hashset::Add<E>(__this, item_);                                                                                  \
    }                                                                                                                                   \
    bool System_Collections_Generic_HashSet_1__##SUFFIX##_Remove(System_Collections_Generic_HashSet_1__##SUFFIX##_t* __this, E item_,  \
                                                                 const zentu::vm::ZentuMethod*)                                         \
    {                                                                                                                                   \
        return corlib::hashset::Remove<E>(__this, item_);                                                                               \
    }                                                                                                                                   \
    bool System_Collections_Generic_HashSet_1__##SUFFIX##_Contains(System_Collections_Generic_HashSet_1__##SUFFIX##_t* __this, E item_, \
                                                                   const zentu::vm::ZentuMethod*)                                       \
    {                                                                                                                                   \
        return corlib::hashset::Contains<E>(__this, item_);                                                                             \
    }                                                                                                                                   \
    void System_Collections_Generic_HashSet_1__##SUFFIX##_Clear(System_Collections_Generic_HashSet_1__##SUFFIX##_t* __this,            \
                                                                const zentu::vm::ZentuMethod*)                                          \
    {                                                                                                                                   \
        corlib::hashset::Clear(__this);                                                                                                 \
    }                                                                                                                                   \
    System_Collections_Generic_HashSet_1_Enumerator__##SUFFIX##_t* System_Collections_Generic_HashSet_1__##SUFFIX##_GetEnumerator(      \
        System_Collections_Generic_HashSet_1__##SUFFIX##_t* __this, const zentu::vm::ZentuMethod*)                                     \
    {                                                                                                                                   \
        return corlib::hashset::NewEnumerator<System_Collections_Generic_HashSet_1_Enumerator__##SUFFIX##_t>(__this);                   \
    }                                                                                                                                   \
    bool System_Collections_Generic_HashSet_1_Enumerator__##SUFFIX##_MoveNext(                                                          \
        System_Collections_Generic_HashSet_1_Enumerator__##SUFFIX##_t* __this, const zentu::vm::ZentuMethod*)                           \
    {                                                                                                                                   \
        return corlib::hashset::MoveNext<E>(__this);                                                                                    \
    }                                                                                                                                   \
    void System_Collections_Generic_HashSet_1_Enumerator__##SUFFIX##_Reset(System_Collections_Generic_HashSet_1_Enumerator__##SUFFIX##_t* __this, \
                                                                          const zentu::vm::ZentuMethod*)                                \
    {                                                                                                                                   \
        corlib::hashset::Reset<E>(__this);                                                                                              \
    }                                                                                                                                   \
    void System_Collections_Generic_HashSet_1_Enumerator__##SUFFIX##_Dispose(System_Collections_Generic_HashSet_1_Enumerator__##SUFFIX##_t*, \
                                                                            const zentu::vm::ZentuMethod*)                              \
    {                                                                                                                                   \
    }                                                                                                                                   \
    E System_Collections_Generic_HashSet_1_Enumerator__##SUFFIX##_get_Current(                                                          \
        System_Collections_Generic_HashSet_1_Enumerator__##SUFFIX##_t* __this, const zentu::vm::ZentuMethod*)                           \
    {                                                                                                                                   \
        return __this->_current;                                                                                                        \
    }                                                                                                                                   \
    zentu::vm::ManagedObject* System_Collections_Generic_HashSet_1_Enumerator__##SUFFIX##_System_Collections_IEnumerator_get_Current(  \
        System_Collections_Generic_HashSet_1_Enumerator__##SUFFIX##_t* __this, const zentu::vm::ZentuMethod*)                           \
    {                                                                                                                                   \
        return corlib::hashset::BoxedCurrent<E>(__this);                                                                                \
    }
