// System.Collections.Generic.Dictionary<TKey, TValue>: one template over the key and value C++ types,
// written out for the shared reference form (Object) and Int32 in each position.
#include <cstring>
#include <type_traits>

#include "mscorlib.gen.h"
#include "scripts/corlib/ObjectEquality.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedClass;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace {

constexpr int32_t kInitialCapacity = 4;

ManagedClass* ArgumentClass(void* dictionary, uint32_t index)
{
    ManagedObject* object = static_cast<ManagedObject*>(dictionary);
    return zentu::vm::ZentuClassFromType(object->klass->genericClass->context.classInst->typeArgv[index]);
}

ManagedClass* Int32Class() { return zentu::vm::ZentuClassFromName(nullptr, "System", "Int32"); }

template <typename T> T* Elements(ManagedArray* array)
{
    return static_cast<T*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(T), 0));
}

// Keys hash and compare through their virtual GetHashCode and Equals; Int32 keys by value.
template <typename K> int32_t KeyHash(K key) { return corlib::ManagedHashCode(key) & 0x7fffffff; }

template <typename K> bool KeyEquals(K a, K b) { return corlib::ManagedEquals(a, b); }

template <typename K> void CheckKey(K key)
{
    if constexpr (std::is_pointer_v<K>)
        if (!key)
            zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("key"));
}

template <typename K, typename V, typename D> int32_t Capacity(D* d) { return d->_buckets ? static_cast<int32_t>(d->_buckets->length) : 0; }

template <typename K, typename V, typename D> void Resize(D* d, int32_t capacity)
{
    ManagedArray* buckets = zentu::vm::ZentuArrayNewFromElementClass(Int32Class(), capacity);
    ManagedArray* next = zentu::vm::ZentuArrayNewFromElementClass(Int32Class(), capacity);
    ManagedArray* hashes = zentu::vm::ZentuArrayNewFromElementClass(Int32Class(), capacity);
    ManagedArray* keys = zentu::vm::ZentuArrayNewFromElementClass(ArgumentClass(d, 0), capacity);
    ManagedArray* values = zentu::vm::ZentuArrayNewFromElementClass(ArgumentClass(d, 1), capacity);
    if (d->_count > 0) {
        const size_t n = static_cast<size_t>(d->_count);
        std::memcpy(Elements<int32_t>(hashes), Elements<int32_t>(d->_hashes), n * sizeof(int32_t));
        std::memcpy(Elements<K>(keys), Elements<K>(d->_keys), n * sizeof(K));
        std::memcpy(Elements<V>(values), Elements<V>(d->_values), n * sizeof(V));
    }
    for (int32_t i = 0; i < d->_count; ++i) {
        const int32_t hash = Elements<int32_t>(hashes)[i];
        if (hash < 0)
            continue;
        int32_t& bucket = Elements<int32_t>(buckets)[hash % capacity];
        Elements<int32_t>(next)[i] = bucket;
        bucket = i + 1;
    }
    d->_buckets = buckets;
    d->_next = next;
    d->_hashes = hashes;
    d->_keys = keys;
    d->_values = values;
}

template <typename K, typename V, typename D> int32_t FindEntry(D* d, K key)
{
    CheckKey(key);
    if (!d->_buckets)
        return -1;
    const int32_t hash = KeyHash(key);
    for (int32_t i = Elements<int32_t>(d->_buckets)[hash % Capacity<K, V>(d)] - 1; i >= 0; i = Elements<int32_t>(d->_next)[i] - 1)
        if (Elements<int32_t>(d->_hashes)[i] == hash && KeyEquals(Elements<K>(d->_keys)[i], key))
            return i;
    return -1;
}

template <typename K, typename V, typename D> void Insert(D* d, K key, V value, bool add)
{
    const int32_t found = FindEntry<K, V>(d, key);
    if (found >= 0) {
        if (add)
            zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(nullptr, "An item with the same key has already been added."));
        Elements<V>(d->_values)[found] = value;
        ++d->_version;
        return;
    }
    if (!d->_buckets)
        Resize<K, V>(d, kInitialCapacity);
    int32_t index;
    if (d->_freeCount > 0) {
        index = d->_freeList;
        d->_freeList = Elements<int32_t>(d->_next)[index] - 1;
        --d->_freeCount;
    } else {
        if (d->_count == Capacity<K, V>(d))
            Resize<K, V>(d, Capacity<K, V>(d) * 2);
        index = d->_count++;
    }
    const int32_t hash = KeyHash(key);
    int32_t& bucket = Elements<int32_t>(d->_buckets)[hash % Capacity<K, V>(d)];
    Elements<int32_t>(d->_hashes)[index] = hash;
    Elements<K>(d->_keys)[index] = key;
    Elements<V>(d->_values)[index] = value;
    Elements<int32_t>(d->_next)[index] = bucket;
    bucket = index + 1;
    ++d->_version;
}

template <typename K, typename V, typename D> bool Remove(D* d, K key)
{
    CheckKey(key);
    if (!d->_buckets)
        return false;
    const int32_t hash = KeyHash(key);
    int32_t* link = &Elements<int32_t>(d->_buckets)[hash % Capacity<K, V>(d)];
    for (int32_t i = *link - 1; i >= 0; link = &Elements<int32_t>(d->_next)[i], i = *link - 1) {
        if (Elements<int32_t>(d->_hashes)[i] != hash || !KeyEquals(Elements<K>(d->_keys)[i], key))
            continue;
        *link = Elements<int32_t>(d->_next)[i];
        Elements<int32_t>(d->_hashes)[i] = -1;
        Elements<K>(d->_keys)[i] = K{};
        Elements<V>(d->_values)[i] = V{};
        Elements<int32_t>(d->_next)[i] = d->_freeList + 1;
        d->_freeList = i;
        ++d->_freeCount;
        ++d->_version;
        return true;
    }
    return false;
}

template <typename K, typename V, typename D> void Clear(D* d)
{
    if (d->_count > 0) {
        const int32_t capacity = Capacity<K, V>(d);
        std::memset(static_cast<void*>(Elements<int32_t>(d->_buckets)), 0, static_cast<size_t>(capacity) * sizeof(int32_t));
        std::memset(static_cast<void*>(Elements<K>(d->_keys)), 0, static_cast<size_t>(capacity) * sizeof(K));
        std::memset(static_cast<void*>(Elements<V>(d->_values)), 0, static_cast<size_t>(capacity) * sizeof(V));
    }
    d->_count = 0;
    d->_freeList = -1;
    d->_freeCount = 0;
    ++d->_version;
}

[[noreturn]] void RaiseKeyNotFound()
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System.Collections.Generic", "KeyNotFoundException",
                                                                            "The given key was not present in the dictionary."));
}

} // namespace

using ObjectRef = ManagedObject*;

#define ZENTU_DICTIONARY_BODIES(SUFFIX, K, V)                                                                                    \
    using Dictionary_##SUFFIX = System_Collections_Generic_Dictionary_2__##SUFFIX##_t;                                           \
    void System_Collections_Generic_Dictionary_2__##SUFFIX##_ctor(Dictionary_##SUFFIX* __this, const ZentuMethod*)               \
    {                                                                                                                            \
        __this->_freeList = -1;                                                                                                  \
    }                                                                                                                            \
    int32_t System_Collections_Generic_Dictionary_2__##SUFFIX##_get_Count(Dictionary_##SUFFIX* __this, const ZentuMethod*)       \
    {                                                                                                                            \
        return __this->_count - __this->_freeCount;                                                                              \
    }                                                                                                                            \
    V System_Collections_Generic_Dictionary_2__##SUFFIX##_get_Item(Dictionary_##SUFFIX* __this, K key_, const ZentuMethod*)      \
    {                                                                                                                            \
        const int32_t i = FindEntry<K, V>(__this, key_);                                                                         \
        if (i < 0)                                                                                                               \
            RaiseKeyNotFound();                                                                                                  \
        return Elements<V>(__this->_values)[i];                                                                                  \
    }                                                                                                                            \
    void System_Collections_Generic_Dictionary_2__##SUFFIX##_set_Item(Dictionary_##SUFFIX* __this, K key_, V value_,            \
                                                                      const ZentuMethod*)                                       \
    {                                                                                                                            \
        Insert<K, V>(__this, key_, value_, false);                                                                               \
    }                                                                                                                            \
    void System_Collections_Generic_Dictionary_2__##SUFFIX##_Add(Dictionary_##SUFFIX* __this, K key_, V value_, const ZentuMethod*) \
    {                                                                                                                            \
        Insert<K, V>(__this, key_, value_, true);                                                                                \
    }                                                                                                                            \
    bool System_Collections_Generic_Dictionary_2__##SUFFIX##_ContainsKey(Dictionary_##SUFFIX* __this, K key_, const ZentuMethod*) \
    {                                                                                                                            \
        return FindEntry<K, V>(__this, key_) >= 0;                                                                               \
    }                                                                                                                            \
    bool System_Collections_Generic_Dictionary_2__##SUFFIX##_TryGetValue(Dictionary_##SUFFIX* __this, K key_, V* value_,        \
                                                                         const ZentuMethod*)                                    \
    {                                                                                                                            \
        const int32_t i = FindEntry<K, V>(__this, key_);                                                                         \
        *value_ = i >= 0 ? Elements<V>(__this->_values)[i] : V{};                                                                \
        return i >= 0;                                                                                                           \
    }                                                                                                                            \
    bool System_Collections_Generic_Dictionary_2__##SUFFIX##_Remove(Dictionary_##SUFFIX* __this, K key_, const ZentuMethod*)     \
    {                                                                                                                            \
        return Remove<K, V>(__this, key_);                                                                                       \
    }                                                                                                                            \
    void System_Collections_Generic_Dictionary_2__##SUFFIX##_Clear(Dictionary_##SUFFIX* __this, const ZentuMethod*)              \
    {                                                                                                                            \
        Clear<K, V>(__this);                                                                                                     \
    }

ZENTU_DICTIONARY_BODIES(Object_Object, ObjectRef, ObjectRef)
ZENTU_DICTIONARY_BODIES(Object_Int32, ObjectRef, int32_t)
ZENTU_DICTIONARY_BODIES(Int32_Object, int32_t, ObjectRef)
ZENTU_DICTIONARY_BODIES(Int32_Int32, int32_t, int32_t)
