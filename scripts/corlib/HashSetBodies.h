// System.Collections.Generic.HashSet<T> and its enumerator: chained hashing over parallel arrays, templates
// over the element's C++ type and the macro that writes one instance's bodies. A program writes out
//   ZENTU_HASH_SET_BODIES(Single, float)   // HashSet<float> and its enumerator
// References hash and compare through their virtual GetHashCode and Equals; null is a valid element.
#pragma once

#include "mscorlib.gen.h"
#include "scripts/corlib/CollectionInterfaceBodies.h"
#include "scripts/corlib/CollectionSupport.h"
#include "scripts/corlib/ObjectEquality.h"

namespace corlib::hashset
{
using namespace corlib::collections;

template <typename E, typename H>
int32_t HashOf(H* set, E item)
{
    return ManagedHashCode(item, StructClass<E>(set)) & 0x7fffffff;
}

template <typename E, typename H>
auto Matches(H* set, E item)
{
    return [set, item, valueClass = StructClass<E>(set)](int32_t i)
    { return ManagedEquals(Elements<E>(set->_slots)[i], item, valueClass); };
}

template <typename E, typename H>
bool Contains(H* set, E item)
{
    return FindInChain(set, HashOf(set, item), Matches(set, item)) >= 0;
}

// Doubles the entry arrays; it runs only when the free list is empty, so every entry below _used is live.
template <typename E, typename H>
void Grow(H* set)
{
    const int32_t old = Length(set->_slots);
    const int32_t capacity = old == 0 ? 4 : old * 2;
    zentu::vm::ManagedArray* slots = NewArgumentArray(set, capacity);
    for (int32_t i = 0; i < set->_used; ++i)
        Elements<E>(slots)[i] = Elements<E>(set->_slots)[i];
    Rehash(set, capacity, set->_used);
    set->_slots = slots;
}

template <typename E, typename H>
bool Add(H* set, E item)
{
    const int32_t hash = HashOf(set, item);
    if (FindInChain(set, hash, Matches(set, item)) >= 0)
        return false;
    int32_t index = TakeFreeEntry(set);
    if (index < 0)
    {
        if (!set->_slots || set->_used == Length(set->_slots))
            Grow<E>(set);
        index = set->_used++;
    }
    Elements<E>(set->_slots)[index] = item;
    LinkEntry(set, index, hash);
    ++set->_size;
    ++set->_version;
    return true;
}

template <typename E, typename H>
bool Remove(H* set, E item)
{
    const int32_t i = UnlinkEntry(set, HashOf(set, item), Matches(set, item));
    if (i < 0)
        return false;
    Elements<E>(set->_slots)[i] = E{};
    --set->_size;
    ++set->_version;
    return true;
}

template <typename H>
void Clear(H* set)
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
template <typename En, typename H>
En* NewEnumerator(H* set)
{
    auto* enumerator = NewSibling<En>(set, zentu::gen::kTypeDef_System_Collections_Generic_HashSet_1_Enumerator);
    enumerator->_set = set;
    enumerator->_index = 0;
    enumerator->_version = set->_version;
    return enumerator;
}

// In slot order; past the end _index is _used + 1.
template <typename E, typename En>
bool MoveNext(En* enumerator)
{
    auto* set = enumerator->_set;
    return NextLiveSlot(enumerator, set, set->_used,
                        [&](int32_t i) { enumerator->_current = Elements<E>(set->_slots)[i]; });
}

template <typename E, typename En>
zentu::vm::ManagedObject* BoxedCurrent(En* enumerator)
{
    RequireInWalk(enumerator, enumerator->_set->_used);
    return BoxAs(ArgumentClass(enumerator->_set), enumerator->_current);
}
} // namespace corlib::hashset

// Needs the instance lines of HashSet<X> and HashSet<X>.Enumerator (checked as in ListBodies.h).
#define ZENTU_HASH_SET_BODIES(SUFFIX, E)                                                                               \
    static_assert(zentu::gen::kToken_System_Collections_Generic_HashSet_1_Enumerator_##SUFFIX##_MoveNext != 0u,        \
                  "declare the instance HashSet<...>.Enumerator");                                                     \
    void System_Collections_Generic_HashSet_1_##SUFFIX##_ctor(System_Collections_Generic_HashSet_1_##SUFFIX##_t* self, \
                                                              const zentu::vm::ZentuMethod*)                           \
    {                                                                                                                  \
        self->_freeList = -1;                                                                                          \
    }                                                                                                                  \
    int32_t System_Collections_Generic_HashSet_1_##SUFFIX##_get_Count(                                                 \
        System_Collections_Generic_HashSet_1_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)                        \
    {                                                                                                                  \
        return self->_size;                                                                                            \
    }                                                                                                                  \
    bool System_Collections_Generic_HashSet_1_##SUFFIX##_Add_T(                                                        \
        System_Collections_Generic_HashSet_1_##SUFFIX##_t* self, E item_, const zentu::vm::ZentuMethod*)               \
    {                                                                                                                  \
        return corlib::hashset::Add<E>(self, item_);                                                                   \
    }                                                                                                                  \
    bool System_Collections_Generic_HashSet_1_##SUFFIX##_Remove_T(                                                     \
        System_Collections_Generic_HashSet_1_##SUFFIX##_t* self, E item_, const zentu::vm::ZentuMethod*)               \
    {                                                                                                                  \
        return corlib::hashset::Remove<E>(self, item_);                                                                \
    }                                                                                                                  \
    bool System_Collections_Generic_HashSet_1_##SUFFIX##_Contains_T(                                                   \
        System_Collections_Generic_HashSet_1_##SUFFIX##_t* self, E item_, const zentu::vm::ZentuMethod*)               \
    {                                                                                                                  \
        return corlib::hashset::Contains<E>(self, item_);                                                              \
    }                                                                                                                  \
    void System_Collections_Generic_HashSet_1_##SUFFIX##_Clear(                                                        \
        System_Collections_Generic_HashSet_1_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)                        \
    {                                                                                                                  \
        corlib::hashset::Clear(self);                                                                                  \
    }                                                                                                                  \
    System_Collections_Generic_HashSet_1_Enumerator_##SUFFIX##_t*                                                      \
        System_Collections_Generic_HashSet_1_##SUFFIX##_GetEnumerator(                                                 \
            System_Collections_Generic_HashSet_1_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)                    \
    {                                                                                                                  \
        return corlib::hashset::NewEnumerator<System_Collections_Generic_HashSet_1_Enumerator_##SUFFIX##_t>(self);     \
    }                                                                                                                  \
    bool System_Collections_Generic_HashSet_1_Enumerator_##SUFFIX##_MoveNext(                                          \
        System_Collections_Generic_HashSet_1_Enumerator_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)             \
    {                                                                                                                  \
        return corlib::hashset::MoveNext<E>(self);                                                                     \
    }                                                                                                                  \
    void System_Collections_Generic_HashSet_1_Enumerator_##SUFFIX##_Reset(                                             \
        System_Collections_Generic_HashSet_1_Enumerator_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)             \
    {                                                                                                                  \
        corlib::collections::ResetWalk(self, self->_set);                                                              \
    }                                                                                                                  \
    void System_Collections_Generic_HashSet_1_Enumerator_##SUFFIX##_Dispose(                                           \
        System_Collections_Generic_HashSet_1_Enumerator_##SUFFIX##_t*, const zentu::vm::ZentuMethod*)                  \
    {                                                                                                                  \
    }                                                                                                                  \
    E System_Collections_Generic_HashSet_1_Enumerator_##SUFFIX##_get_Current(                                          \
        System_Collections_Generic_HashSet_1_Enumerator_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)             \
    {                                                                                                                  \
        return self->_current;                                                                                         \
    }                                                                                                                  \
    zentu::vm::ManagedObject*                                                                                          \
        System_Collections_Generic_HashSet_1_Enumerator_##SUFFIX##_System_Collections_IEnumerator_get_Current(         \
            System_Collections_Generic_HashSet_1_Enumerator_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)         \
    {                                                                                                                  \
        return corlib::hashset::BoxedCurrent<E>(self);                                                                 \
    }                                                                                                                  \
    ZENTU_HASH_SET_INTERFACE_BODIES(SUFFIX, E)
