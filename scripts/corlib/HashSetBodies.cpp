// System.Collections.Generic.HashSet<T>: chained hashing over parallel arrays, one template written out for
// the shared reference form (Object) and Int32. References hash and compare through their virtual
// GetHashCode and Equals; null is a valid element.
#include <type_traits>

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

template <typename E> E* Items(ManagedArray* array) { return static_cast<E*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(E), 0)); }

ManagedArray* IntArray(int32_t length)
{
    return zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), length);
}

template <typename E> int32_t HashOf(E item) { return corlib::ManagedHashCode(item) & 0x7fffffff; }

template <typename E> bool Same(E a, E b) { return corlib::ManagedEquals(a, b); }

template <typename E, typename H> int32_t Find(H* set, E item, int32_t hash)
{
    if (!set->_buckets)
        return -1;
    const int32_t capacity = static_cast<int32_t>(set->_buckets->length);
    for (int32_t i = Items<int32_t>(set->_buckets)[hash % capacity] - 1; i >= 0; i = Items<int32_t>(set->_next)[i])
        if (Items<int32_t>(set->_hashes)[i] == hash && Same(Items<E>(set->_slots)[i], item))
            return i;
    return -1;
}

// Doubles the entry arrays and relinks the entries; it runs only when the free list is empty, so every
// entry below _used is live.
template <typename E, typename H> void Grow(H* set)
{
    const int32_t old = set->_slots ? static_cast<int32_t>(set->_slots->length) : 0;
    const int32_t capacity = old == 0 ? 4 : old * 2;
    auto* owner = reinterpret_cast<ManagedObject*>(set);
    ManagedArray* slots = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuClassFromType(owner->klass->genericClass->context.classInst->typeArgv[0]), capacity);
    ManagedArray* hashes = IntArray(capacity);
    ManagedArray* next = IntArray(capacity);
    ManagedArray* buckets = IntArray(capacity);
    for (int32_t i = 0; i < set->_used; ++i) {
        Items<E>(slots)[i] = Items<E>(set->_slots)[i];
        const int32_t hash = Items<int32_t>(set->_hashes)[i];
        Items<int32_t>(hashes)[i] = hash;
        int32_t& head = Items<int32_t>(buckets)[hash % capacity];
        Items<int32_t>(next)[i] = head - 1;
        head = i + 1;
    }
    set->_slots = slots;
    set->_hashes = hashes;
    set->_next = next;
    set->_buckets = buckets;
}

template <typename E, typename H> bool Add(H* set, E item)
{
    const int32_t hash = HashOf(item);
    if (Find<E>(set, item, hash) >= 0)
        return false;
    int32_t index;
    if (set->_freeList >= 0) {
        index = set->_freeList;
        set->_freeList = Items<int32_t>(set->_next)[index];
    } else {
        if (!set->_slots || set->_used == static_cast<int32_t>(set->_slots->length))
            Grow<E>(set);
        index = set->_used++;
    }
    const int32_t capacity = static_cast<int32_t>(set->_buckets->length);
    Items<E>(set->_slots)[index] = item;
    Items<int32_t>(set->_hashes)[index] = hash;
    int32_t& head = Items<int32_t>(set->_buckets)[hash % capacity];
    Items<int32_t>(set->_next)[index] = head - 1;
    head = index + 1;
    ++set->_size;
    ++set->_version;
    return true;
}

template <typename E, typename H> bool Remove(H* set, E item)
{
    const int32_t hash = HashOf(item);
    if (!set->_buckets)
        return false;
    const int32_t capacity = static_cast<int32_t>(set->_buckets->length);
    int32_t* link = &Items<int32_t>(set->_buckets)[hash % capacity];
    bool fromBucket = true;
    for (int32_t i = *link - 1; i >= 0;) {
        if (Items<int32_t>(set->_hashes)[i] == hash && Same(Items<E>(set->_slots)[i], item)) {
            const int32_t following = Items<int32_t>(set->_next)[i];
            *link = fromBucket ? following + 1 : following;
            Items<int32_t>(set->_hashes)[i] = -1;
            Items<E>(set->_slots)[i] = E{};
            Items<int32_t>(set->_next)[i] = set->_freeList;
            set->_freeList = i;
            --set->_size;
            ++set->_version;
            return true;
        }
        link = &Items<int32_t>(set->_next)[i];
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

[[noreturn]] void RaiseInvalidOperation(const char* message)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewInvalidOperation(message));
}

constexpr const char* kModified = "Collection was modified; enumeration operation may not execute.";

ManagedClass* ElementClass(ManagedObject* set)
{
    return zentu::vm::ZentuClassFromType(set->klass->genericClass->context.classInst->typeArgv[0]);
}

// Of HashSetEnumerator over the set's own argument, so it implements the IEnumerator<T> asked for.
template <typename En, typename H> En* NewEnumerator(H* set)
{
    auto* owner = reinterpret_cast<ManagedObject*>(set);
    ManagedClass* klass = zentu::vm::ZentuGenericClassGetClass(zentu::vm::ZentuGenericClassGet(
        zentu::gen::kTypeDef_System_Collections_Generic_HashSetEnumerator_1, owner->klass->genericClass->context.classInst));
    auto* enumerator = reinterpret_cast<En*>(zentu::vm::ZentuObjectNew(klass));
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
        if (Items<int32_t>(set->_hashes)[i] >= 0) {
            enumerator->_current = Items<E>(set->_slots)[i];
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

template <typename E, typename En> ManagedObject* BoxedCurrent(En* enumerator)
{
    if (enumerator->_index == 0 || enumerator->_index == enumerator->_set->_used + 1)
        RaiseInvalidOperation("Enumeration has either not started or has already finished.");
    if constexpr (std::is_pointer_v<E>) {
        return enumerator->_current;
    } else {
        E value = enumerator->_current;
        return zentu::vm::ZentuBox(ElementClass(reinterpret_cast<ManagedObject*>(enumerator->_set)), &value);
    }
}

using ObjectRef = ManagedObject*;

} // namespace

#define ZENTU_HASH_SET_BODIES(SUFFIX, E)                                                                                           \
    using HashSet_##SUFFIX = System_Collections_Generic_HashSet_1__##SUFFIX##_t;                                                   \
    void System_Collections_Generic_HashSet_1__##SUFFIX##_ctor(HashSet_##SUFFIX* __this, const ZentuMethod*) { __this->_freeList = -1; } \
    int32_t System_Collections_Generic_HashSet_1__##SUFFIX##_get_Count(HashSet_##SUFFIX* __this, const ZentuMethod*) { return __this->_size; } \
    bool System_Collections_Generic_HashSet_1__##SUFFIX##_Add(HashSet_##SUFFIX* __this, E item_, const ZentuMethod*) { return Add<E>(__this, item_); } \
    bool System_Collections_Generic_HashSet_1__##SUFFIX##_Remove(HashSet_##SUFFIX* __this, E item_, const ZentuMethod*)         \
    {                                                                                                                              \
        return Remove<E>(__this, item_);                                                                                           \
    }                                                                                                                              \
    bool System_Collections_Generic_HashSet_1__##SUFFIX##_Contains(HashSet_##SUFFIX* __this, E item_, const ZentuMethod*)       \
    {                                                                                                                              \
        return Find<E>(__this, item_, HashOf(item_)) >= 0;                                                                         \
    }                                                                                                                              \
    void System_Collections_Generic_HashSet_1__##SUFFIX##_Clear(HashSet_##SUFFIX* __this, const ZentuMethod*) { Clear(__this); }    \
    using HashSetEnumerator_##SUFFIX = System_Collections_Generic_HashSetEnumerator_1__##SUFFIX##_t;                             \
    HashSetEnumerator_##SUFFIX* System_Collections_Generic_HashSet_1__##SUFFIX##_GetEnumerator(HashSet_##SUFFIX* __this, const ZentuMethod*) \
    {                                                                                                                              \
        return NewEnumerator<HashSetEnumerator_##SUFFIX>(__this);                                                                  \
    }                                                                                                                              \
    bool System_Collections_Generic_HashSetEnumerator_1__##SUFFIX##_MoveNext(HashSetEnumerator_##SUFFIX* __this, const ZentuMethod*) \
    {                                                                                                                              \
        return MoveNext<E>(__this);                                                                                                \
    }                                                                                                                              \
    void System_Collections_Generic_HashSetEnumerator_1__##SUFFIX##_Reset(HashSetEnumerator_##SUFFIX* __this, const ZentuMethod*) \
    {                                                                                                                              \
        Reset<E>(__this);                                                                                                          \
    }                                                                                                                              \
    void System_Collections_Generic_HashSetEnumerator_1__##SUFFIX##_Dispose(HashSetEnumerator_##SUFFIX*, const ZentuMethod*) {}   \
    E System_Collections_Generic_HashSetEnumerator_1__##SUFFIX##_get_Current(HashSetEnumerator_##SUFFIX* __this, const ZentuMethod*) \
    {                                                                                                                              \
        return __this->_current;                                                                                                   \
    }                                                                                                                              \
    ManagedObject* System_Collections_Generic_HashSetEnumerator_1__##SUFFIX##_System_Collections_IEnumerator_get_Current(          \
        HashSetEnumerator_##SUFFIX* __this, const ZentuMethod*)                                                                    \
    {                                                                                                                              \
        return BoxedCurrent<E>(__this);                                                                                            \
    }

ZENTU_HASH_SET_BODIES(Object, ObjectRef)
ZENTU_HASH_SET_BODIES(Int32, int32_t)
