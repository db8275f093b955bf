// System.Collections.Generic.HashSet<T> and its enumerator: chained hashing over parallel arrays, templates
// over the element's C++ type, and the class templates zentu-gen writes every closed instance's bodies
// over (`instance HashSet<float>;` and `instance HashSet<float>.Enumerator;` are all a program writes).
// References hash and compare through their virtual GetHashCode and Equals; null is a valid element.
#pragma once

#include "mscorlib.Types.gen.h"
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

// The bodies of every closed HashSet<T>: zentu-gen writes each instance's methods as thunks over these
// (Collections.decl names them with bodies(...)). Self is the instance's struct, E the element's C++
// type as the prototypes give it (a reference is zentu::vm::ManagedObject*).
template <typename Self, typename E>
struct HashSetBodies
{
    using Method = const zentu::vm::ZentuMethod*;
    using Enumerator =
        typename zentu::gen::NestedType<Self,
                                        zentu::gen::kTypeDef_System_Collections_Generic_HashSet_1_Enumerator>::type;

    static void ctor(Self* self, Method) { self->_freeList = -1; }
    static int32_t get_Count(Self* self, Method) { return self->_size; }
    static bool Add_T(Self* self, E item, Method) { return hashset::Add<E>(self, item); }
    // ICollection<T>.Add: the public Add without its answer.
    static void System_Collections_Generic_ICollectionU3CTU3E_Add_T(Self* self, E item, Method)
    {
        hashset::Add<E>(self, item);
    }
    static bool Remove_T(Self* self, E item, Method) { return hashset::Remove<E>(self, item); }
    static bool Contains_T(Self* self, E item, Method) { return hashset::Contains<E>(self, item); }
    static void Clear(Self* self, Method) { hashset::Clear(self); }
    static bool System_Collections_Generic_ICollectionU3CTU3E_get_IsReadOnly(Self*, Method) { return false; }
    // The live entries in slot order.
    static void CopyTo_TArray_Int32(Self* self, zentu::vm::ManagedArray* array, int32_t arrayIndex, Method)
    {
        corlib::interfaces::HashSetCopyTo<E>(self, array, arrayIndex);
    }
    static Enumerator* GetEnumerator(Self* self, Method) { return NewEnumerator<Enumerator>(self); }
};

// ... and of every closed HashSet<T>.Enumerator.
template <typename Self, typename E>
struct EnumeratorBodies
{
    using Method = const zentu::vm::ZentuMethod*;

    static bool MoveNext(Self* self, Method) { return hashset::MoveNext<E>(self); }
    static void Reset(Self* self, Method) { ResetWalk(self, self->_set); }
    static void Dispose(Self*, Method) {}
    static E get_Current(Self* self, Method) { return self->_current; }
    static zentu::vm::ManagedObject* System_Collections_IEnumerator_get_Current(Self* self, Method)
    {
        return BoxedCurrent<E>(self);
    }
};
} // namespace corlib::hashset
