// System.Collections.Generic.Dictionary<TKey, TValue> with KeyValuePair, its enumerator and its key and
// value collections: templates over the key and value C++ types and the macro that writes one instance's
// bodies. A program writes out
//   ZENTU_DICTIONARY_BODIES(Int32_Single, int32_t, float)   // Dictionary<int, float> and its companions
// (the suffix is the instance's generated one: argument short names joined by '_').
#pragma once

#include <cstring>
#include <type_traits>

#include "mscorlib.gen.h"
#include "scripts/corlib/CollectionInterfaceBodies.h"
#include "scripts/corlib/CollectionSupport.h"
#include "scripts/corlib/ObjectEquality.h"

namespace corlib::dictionary
{
using namespace corlib::collections;

inline constexpr int32_t kInitialCapacity = 4;

// Keys hash and compare as ObjectEquality.h says; a struct key through its own overrides.
template <typename K, typename D>
int32_t KeyHash(D* d, K key)
{
    return ManagedHashCode(key, StructClass<K>(d, 0)) & 0x7fffffff;
}

template <typename K>
void CheckKey(K key)
{
    if constexpr (std::is_pointer_v<K>)
        if (!key)
            zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("key"));
}

template <typename D>
int32_t Capacity(D* d)
{
    return Length(d->_buckets);
}

// Runs only while the free list is empty: Insert takes a free entry first.
template <typename K, typename V, typename D>
void Resize(D* d, int32_t capacity)
{
    zentu::vm::ManagedArray* keys = NewArgumentArray(d, capacity, 0);
    zentu::vm::ManagedArray* values = NewArgumentArray(d, capacity, 1);
    if (d->_count > 0)
    {
        const size_t n = static_cast<size_t>(d->_count);
        std::memcpy(static_cast<void*>(Elements<K>(keys)), Elements<K>(d->_keys), n * sizeof(K));
        std::memcpy(static_cast<void*>(Elements<V>(values)), Elements<V>(d->_values), n * sizeof(V));
    }
    Rehash(d, capacity, d->_count);
    d->_keys = keys;
    d->_values = values;
}

template <typename K, typename D>
auto KeyMatches(D* d, K key)
{
    return [d, key, keyClass = StructClass<K>(d, 0)](int32_t i)
    { return ManagedEquals(Elements<K>(d->_keys)[i], key, keyClass); };
}

template <typename K, typename V, typename D>
int32_t FindEntry(D* d, K key)
{
    CheckKey(key);
    if (!d->_buckets)
        return -1;
    return FindInChain(d, KeyHash(d, key), KeyMatches(d, key));
}

template <typename K, typename V, typename D>
void Insert(D* d, K key, V value, bool add)
{
    const int32_t found = FindEntry<K, V>(d, key);
    if (found >= 0)
    {
        if (add)
            RaiseArgument("An item with the same key has already been added.");
        Elements<V>(d->_values)[found] = value;
        ++d->_version;
        return;
    }
    if (!d->_buckets)
        Resize<K, V>(d, kInitialCapacity);
    int32_t index;
    if (d->_freeCount > 0)
    {
        index = TakeFreeEntry(d);
        --d->_freeCount;
    }
    else
    {
        if (d->_count == Capacity(d))
            Resize<K, V>(d, Capacity(d) * 2);
        index = d->_count++;
    }
    const int32_t hash = KeyHash(d, key);
    Elements<K>(d->_keys)[index] = key;
    Elements<V>(d->_values)[index] = value;
    LinkEntry(d, index, hash);
    ++d->_version;
}

template <typename K, typename V, typename D>
bool Remove(D* d, K key)
{
    CheckKey(key);
    if (!d->_buckets)
        return false;
    const int32_t i = UnlinkEntry(d, KeyHash(d, key), KeyMatches(d, key));
    if (i < 0)
        return false;
    Elements<K>(d->_keys)[i] = K{};
    Elements<V>(d->_values)[i] = V{};
    ++d->_freeCount;
    ++d->_version;
    return true;
}

template <typename K, typename V, typename D>
void Clear(D* d)
{
    if (d->_count > 0)
    {
        const size_t capacity = static_cast<size_t>(Capacity(d));
        std::memset(static_cast<void*>(Elements<int32_t>(d->_buckets)), 0, capacity * sizeof(int32_t));
        std::memset(static_cast<void*>(Elements<K>(d->_keys)), 0, capacity * sizeof(K));
        std::memset(static_cast<void*>(Elements<V>(d->_values)), 0, capacity * sizeof(V));
    }
    d->_count = 0;
    d->_freeList = -1;
    d->_freeCount = 0;
    ++d->_version;
}

template <typename D>
int32_t Count(D* d)
{
    return d->_count - d->_freeCount;
}

template <typename K, typename V, typename D>
V Get(D* d, K key)
{
    const int32_t i = FindEntry<K, V>(d, key);
    if (i < 0)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System.Collections.Generic", "KeyNotFoundException",
                                                     "The given key was not present in the dictionary."));
    return Elements<V>(d->_values)[i];
}

template <typename K, typename V, typename D>
bool TryGetValue(D* d, K key, V* value)
{
    const int32_t i = FindEntry<K, V>(d, key);
    *value = i >= 0 ? Elements<V>(d->_values)[i] : V{};
    return i >= 0;
}

// A linear walk over the live entries; null is a value like any other.
template <typename K, typename V, typename D>
bool ContainsValue(D* d, V value)
{
    zentu::vm::ManagedClass* valueClass = StructClass<V>(d, 1);
    for (int32_t i = 0; i < d->_count; ++i)
        if (Elements<int32_t>(d->_hashes)[i] >= 0 && ManagedEquals(Elements<V>(d->_values)[i], value, valueClass))
            return true;
    return false;
}

// Dictionary.Keys / Values: made once over the dictionary's own arguments and kept in it.
template <typename C, typename D>
C* View(D* d, C*& kept, int32_t typeDefinition)
{
    if (!kept)
    {
        C* view = NewSibling<C>(d, typeDefinition);
        view->_dictionary = d;
        kept = view;
    }
    return kept;
}

// Every enumerator over a dictionary: the enumerator, the key and the value one.
template <typename En, typename D>
En* NewEnumerator(D* d, int32_t typeDefinition)
{
    auto* enumerator = NewSibling<En>(d, typeDefinition);
    enumerator->_dictionary = d;
    enumerator->_index = 0;
    enumerator->_version = d->_version;
    return enumerator;
}

// Moves to the next live entry and hands its index to `take`; past the end _index is _count + 1.
template <typename En, typename Take>
bool MoveNext(En* enumerator, Take take)
{
    return NextLiveSlot(enumerator, enumerator->_dictionary, enumerator->_dictionary->_count, take);
}

// The class a KeyValuePair body runs for: its method record's when given, else the written-out instance.
inline zentu::vm::ManagedClass* PairClass(const zentu::vm::ZentuMethod* method, int32_t fallbackType)
{
    return method && method->klass ? method->klass : zentu::vm::ZentuTypeFromIndex(fallbackType);
}

// "[key, value]" through String.Format, so each part is its ToString and a null one is empty.
template <typename K, typename V>
zentu::vm::ManagedString* PairToString(zentu::vm::ManagedClass* pairClass, K key, V value)
{
    const zentu::vm::ZentuGenericInst* arguments = pairClass->genericClass->context.classInst;
    zentu::vm::ManagedObject* boxedKey = BoxAs(zentu::vm::ZentuClassFromType(arguments->typeArgv[0]), key);
    zentu::vm::ManagedObject* boxedValue = BoxAs(zentu::vm::ZentuClassFromType(arguments->typeArgv[1]), value);
    return Call_System_String_Format_String_Object_Object(zentu::vm::ZentuStringNewFromCString("[{0}, {1}]"), boxedKey,
                                                          boxedValue);
}
} // namespace corlib::dictionary

// The dictionary's own bodies; the pair, enumerator and view bodies follow in ZENTU_DICTIONARY_COMPANION_BODIES.
#define ZENTU_DICTIONARY_BODIES(SUFFIX, K, V)                                                                          \
    ZENTU_DICTIONARY_TABLE_BODIES(SUFFIX, K, V)                                                                        \
    ZENTU_DICTIONARY_COMPANION_BODIES(SUFFIX, K, V)                                                                    \
    ZENTU_DICTIONARY_INTERFACE_BODIES(SUFFIX, K, V)

#define ZENTU_DICTIONARY_TABLE_BODIES(SUFFIX, K, V)                                                                    \
    void System_Collections_Generic_Dictionary_2_##SUFFIX##_ctor(                                                      \
        System_Collections_Generic_Dictionary_2_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)                     \
    {                                                                                                                  \
        self->_freeList = -1;                                                                                          \
    }                                                                                                                  \
    int32_t System_Collections_Generic_Dictionary_2_##SUFFIX##_get_Count(                                              \
        System_Collections_Generic_Dictionary_2_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)                     \
    {                                                                                                                  \
        return corlib::dictionary::Count(self);                                                                        \
    }                                                                                                                  \
    V System_Collections_Generic_Dictionary_2_##SUFFIX##_get_Item_TKey(                                                \
        System_Collections_Generic_Dictionary_2_##SUFFIX##_t* self, K key_, const zentu::vm::ZentuMethod*)             \
    {                                                                                                                  \
        return corlib::dictionary::Get<K, V>(self, key_);                                                              \
    }                                                                                                                  \
    void System_Collections_Generic_Dictionary_2_##SUFFIX##_set_Item_TKey_TValue(                                      \
        System_Collections_Generic_Dictionary_2_##SUFFIX##_t* self, K key_, V value_, const zentu::vm::ZentuMethod*)   \
    {                                                                                                                  \
        corlib::dictionary::Insert<K, V>(self, key_, value_, false);                                                   \
    }                                                                                                                  \
    void System_Collections_Generic_Dictionary_2_##SUFFIX##_Add_TKey_TValue(                                           \
        System_Collections_Generic_Dictionary_2_##SUFFIX##_t* self, K key_, V value_, const zentu::vm::ZentuMethod*)   \
    {                                                                                                                  \
        corlib::dictionary::Insert<K, V>(self, key_, value_, true);                                                    \
    }                                                                                                                  \
    bool System_Collections_Generic_Dictionary_2_##SUFFIX##_ContainsKey_TKey(                                          \
        System_Collections_Generic_Dictionary_2_##SUFFIX##_t* self, K key_, const zentu::vm::ZentuMethod*)             \
    {                                                                                                                  \
        return corlib::dictionary::FindEntry<K, V>(self, key_) >= 0;                                                   \
    }                                                                                                                  \
    bool System_Collections_Generic_Dictionary_2_##SUFFIX##_ContainsValue_TValue(                                      \
        System_Collections_Generic_Dictionary_2_##SUFFIX##_t* self, V value_, const zentu::vm::ZentuMethod*)           \
    {                                                                                                                  \
        return corlib::dictionary::ContainsValue<K, V>(self, value_);                                                  \
    }                                                                                                                  \
    bool System_Collections_Generic_Dictionary_2_##SUFFIX##_TryGetValue_TKey_TValueRef(                                \
        System_Collections_Generic_Dictionary_2_##SUFFIX##_t* self, K key_, V* value_, const zentu::vm::ZentuMethod*)  \
    {                                                                                                                  \
        return corlib::dictionary::TryGetValue<K, V>(self, key_, value_);                                              \
    }                                                                                                                  \
    bool System_Collections_Generic_Dictionary_2_##SUFFIX##_Remove_TKey(                                               \
        System_Collections_Generic_Dictionary_2_##SUFFIX##_t* self, K key_, const zentu::vm::ZentuMethod*)             \
    {                                                                                                                  \
        return corlib::dictionary::Remove<K, V>(self, key_);                                                           \
    }                                                                                                                  \
    void System_Collections_Generic_Dictionary_2_##SUFFIX##_Clear(                                                     \
        System_Collections_Generic_Dictionary_2_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)                     \
    {                                                                                                                  \
        corlib::dictionary::Clear<K, V>(self);                                                                         \
    }

// Needs the instance lines of KeyValuePair<K, V> and of Dictionary<K, V>.Enumerator, .KeyCollection,
// .KeyCollection.Enumerator, .ValueCollection and .ValueCollection.Enumerator (checked as in ListBodies.h).
#define ZENTU_DICTIONARY_COMPANION_BODIES(SUFFIX, K, V)                                                                \
    static_assert(zentu::gen::kToken_System_Collections_Generic_KeyValuePair_2_##SUFFIX##_ToString != 0u,              \
                  "declare the instance KeyValuePair<..., ...>");                                                      \
    static_assert(zentu::gen::kToken_System_Collections_Generic_Dictionary_2_Enumerator_##SUFFIX##_MoveNext != 0u,     \
                  "declare the instance Dictionary<..., ...>.Enumerator");                                             \
    void System_Collections_Generic_KeyValuePair_2_##SUFFIX##_ctor_TKey_TValue(                                        \
        System_Collections_Generic_KeyValuePair_2_##SUFFIX##_t* self, K key_, V value_, const zentu::vm::ZentuMethod*) \
    {                                                                                                                  \
        self->key = key_;                                                                                              \
        self->value = value_;                                                                                          \
    }                                                                                                                  \
    K System_Collections_Generic_KeyValuePair_2_##SUFFIX##_get_Key(                                                    \
        System_Collections_Generic_KeyValuePair_2_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)                   \
    {                                                                                                                  \
        return self->key;                                                                                              \
    }                                                                                                                  \
    V System_Collections_Generic_KeyValuePair_2_##SUFFIX##_get_Value(                                                  \
        System_Collections_Generic_KeyValuePair_2_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)                   \
    {                                                                                                                  \
        return self->value;                                                                                            \
    }                                                                                                                  \
    zentu::vm::ManagedString* System_Collections_Generic_KeyValuePair_2_##SUFFIX##_ToString(                           \
        System_Collections_Generic_KeyValuePair_2_##SUFFIX##_t* self, const zentu::vm::ZentuMethod* method)            \
    {                                                                                                                  \
        return corlib::dictionary::PairToString<K, V>(                                                                 \
            corlib::dictionary::PairClass(method,                                                                      \
                                          zentu::gen::kType_System_Collections_Generic_KeyValuePair_2_##SUFFIX),       \
            self->key, self->value);                                                                                   \
    }                                                                                                                  \
    System_Collections_Generic_Dictionary_2_Enumerator_##SUFFIX##_t*                                                   \
        System_Collections_Generic_Dictionary_2_##SUFFIX##_GetEnumerator(                                              \
            System_Collections_Generic_Dictionary_2_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)                 \
    {                                                                                                                  \
        return corlib::dictionary::NewEnumerator<System_Collections_Generic_Dictionary_2_Enumerator_##SUFFIX##_t>(     \
            self, zentu::gen::kTypeDef_System_Collections_Generic_Dictionary_2_Enumerator);                            \
    }                                                                                                                  \
    bool System_Collections_Generic_Dictionary_2_Enumerator_##SUFFIX##_MoveNext(                                       \
        System_Collections_Generic_Dictionary_2_Enumerator_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)          \
    {                                                                                                                  \
        return corlib::dictionary::MoveNext(self,                                                                      \
                                            [self](int32_t i)                                                          \
                                            {                                                                          \
                                                self->_current.key =                                                   \
                                                    corlib::collections::Elements<K>(self->_dictionary->_keys)[i];     \
                                                self->_current.value =                                                 \
                                                    corlib::collections::Elements<V>(self->_dictionary->_values)[i];   \
                                            });                                                                        \
    }                                                                                                                  \
    void System_Collections_Generic_Dictionary_2_Enumerator_##SUFFIX##_Reset(                                          \
        System_Collections_Generic_Dictionary_2_Enumerator_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)          \
    {                                                                                                                  \
        corlib::collections::ResetWalk(self, self->_dictionary);                                                       \
    }                                                                                                                  \
    void System_Collections_Generic_Dictionary_2_Enumerator_##SUFFIX##_Dispose(                                        \
        System_Collections_Generic_Dictionary_2_Enumerator_##SUFFIX##_t*, const zentu::vm::ZentuMethod*)               \
    {                                                                                                                  \
    }                                                                                                                  \
    System_Collections_Generic_KeyValuePair_2_##SUFFIX##_t                                                             \
        System_Collections_Generic_Dictionary_2_Enumerator_##SUFFIX##_get_Current(                                     \
            System_Collections_Generic_Dictionary_2_Enumerator_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)      \
    {                                                                                                                  \
        return self->_current;                                                                                         \
    }                                                                                                                  \
    zentu::vm::ManagedObject*                                                                                          \
        System_Collections_Generic_Dictionary_2_Enumerator_##SUFFIX##_System_Collections_IEnumerator_get_Current(      \
            System_Collections_Generic_Dictionary_2_Enumerator_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)      \
    {                                                                                                                  \
        corlib::collections::RequireInWalk(self, self->_dictionary->_count);                                           \
        return corlib::collections::BoxAs(                                                                             \
            corlib::collections::SiblingClass(self->_dictionary,                                                       \
                                              zentu::gen::kTypeDef_System_Collections_Generic_KeyValuePair_2),         \
            self->_current);                                                                                           \
    }                                                                                                                  \
    ZENTU_DICTIONARY_VIEW_BODIES(SUFFIX, K, V, Key, K, _keys, key)                                                     \
    ZENTU_DICTIONARY_VIEW_BODIES(SUFFIX, K, V, Value, V, _values, value)                                               \
    bool System_Collections_Generic_Dictionary_2_KeyCollection_##SUFFIX##_Contains_TKey(                               \
        System_Collections_Generic_Dictionary_2_KeyCollection_##SUFFIX##_t* self, K item_,                             \
        const zentu::vm::ZentuMethod*)                                                                                 \
    {                                                                                                                  \
        return corlib::dictionary::FindEntry<K, V>(self->_dictionary, item_) >= 0;                                     \
    }                                                                                                                  \
    bool System_Collections_Generic_Dictionary_2_ValueCollection_##SUFFIX##_Contains_TValue(                           \
        System_Collections_Generic_Dictionary_2_ValueCollection_##SUFFIX##_t* self, V item_,                           \
        const zentu::vm::ZentuMethod*)                                                                                 \
    {                                                                                                                  \
        return corlib::dictionary::ContainsValue<K, V>(self->_dictionary, item_);                                      \
    }

// Dictionary.Keys or Values (WHAT Key or Value), its collection and its enumerator over the entries' ARRAY.
#define ZENTU_DICTIONARY_VIEW_BODIES(SUFFIX, K, V, WHAT, E, ARRAY, ARGUMENT)                                                         \
    static_assert(                                                                                                                   \
        zentu::gen::kToken_System_Collections_Generic_Dictionary_2_##WHAT##Collection_##SUFFIX##_GetEnumerator != 0u,                \
        "declare the instance Dictionary<..., ...>." #WHAT "Collection");                                                            \
    static_assert(                                                                                                                   \
        zentu::gen::                                                                                                                 \
                kToken_System_Collections_Generic_Dictionary_2_##WHAT##Collection_Enumerator_##SUFFIX##_MoveNext !=                  \
            0u,                                                                                                                      \
        "declare the instance Dictionary<..., ...>." #WHAT "Collection.Enumerator");                                                 \
    System_Collections_Generic_Dictionary_2_##WHAT##Collection_##SUFFIX##_t*                                                         \
        System_Collections_Generic_Dictionary_2_##SUFFIX##_get_##WHAT##s(                                                            \
            System_Collections_Generic_Dictionary_2_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)                               \
    {                                                                                                                                \
        return corlib::dictionary::View(                                                                                             \
            self, self->_##ARGUMENT##Collection,                                                                                     \
            zentu::gen::kTypeDef_System_Collections_Generic_Dictionary_2_##WHAT##Collection);                                        \
    }                                                                                                                                \
    int32_t System_Collections_Generic_Dictionary_2_##WHAT##Collection_##SUFFIX##_get_Count(                                         \
        System_Collections_Generic_Dictionary_2_##WHAT##Collection_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)                \
    {                                                                                                                                \
        return corlib::dictionary::Count(self->_dictionary);                                                                         \
    }                                                                                                                                \
    System_Collections_Generic_Dictionary_2_##WHAT##Collection_Enumerator_##SUFFIX##_t*                                              \
        System_Collections_Generic_Dictionary_2_##WHAT##Collection_##SUFFIX##_GetEnumerator(                                         \
            System_Collections_Generic_Dictionary_2_##WHAT##Collection_##SUFFIX##_t* self,                                           \
            const zentu::vm::ZentuMethod*)                                                                                           \
    {                                                                                                                                \
        return corlib::dictionary::NewEnumerator<                                                                                    \
            System_Collections_Generic_Dictionary_2_##WHAT##Collection_Enumerator_##SUFFIX##_t>(                                     \
            self->_dictionary,                                                                                                       \
            zentu::gen::kTypeDef_System_Collections_Generic_Dictionary_2_##WHAT##Collection_Enumerator);                             \
    }                                                                                                                                \
    bool System_Collections_Generic_Dictionary_2_##WHAT##Collection_Enumerator_##SUFFIX##_MoveNext(                                  \
        System_Collections_Generic_Dictionary_2_##WHAT##Collection_Enumerator_##SUFFIX##_t* self,                                    \
        const zentu::vm::ZentuMethod*)                                                                                               \
    {                                                                                                                                \
        return corlib::dictionary::MoveNext(                                                                                         \
            self,                                                                                                                    \
            [self](int32_t i) { self->_current = corlib::collections::Elements<E>(self->_dictionary->ARRAY)[i]; });                  \
    }                                                                                                                                \
    void System_Collections_Generic_Dictionary_2_##WHAT##Collection_Enumerator_##SUFFIX##_Reset(                                     \
        System_Collections_Generic_Dictionary_2_##WHAT##Collection_Enumerator_##SUFFIX##_t* self,                                    \
        const zentu::vm::ZentuMethod*)                                                                                               \
    {                                                                                                                                \
        corlib::collections::ResetWalk(self, self->_dictionary);                                                                     \
    }                                                                                                                                \
    void System_Collections_Generic_Dictionary_2_##WHAT##Collection_Enumerator_##SUFFIX##_Dispose(                                   \
        System_Collections_Generic_Dictionary_2_##WHAT##Collection_Enumerator_##SUFFIX##_t*,                                         \
        const zentu::vm::ZentuMethod*)                                                                                               \
    {                                                                                                                                \
    }                                                                                                                                \
    E System_Collections_Generic_Dictionary_2_##WHAT##Collection_Enumerator_##SUFFIX##_get_Current(                                  \
        System_Collections_Generic_Dictionary_2_##WHAT##Collection_Enumerator_##SUFFIX##_t* self,                                    \
        const zentu::vm::ZentuMethod*)                                                                                               \
    {                                                                                                                                \
        return self->_current;                                                                                                       \
    }                                                                                                                                \
    zentu::vm::ManagedObject*                                                                                                        \
        System_Collections_Generic_Dictionary_2_##WHAT##Collection_Enumerator_##SUFFIX##_System_Collections_IEnumerator_get_Current( \
            System_Collections_Generic_Dictionary_2_##WHAT##Collection_Enumerator_##SUFFIX##_t* self,                                \
            const zentu::vm::ZentuMethod*)                                                                                           \
    {                                                                                                                                \
        corlib::collections::RequireInWalk(self, self->_dictionary->_count);                                                         \
        return corlib::collections::BoxAs(                                                                                           \
            corlib::collections::ArgumentClass(self->_dictionary, ZENTU_DICTIONARY_ARGUMENT_##WHAT), self->_current);                \
    }

#define ZENTU_DICTIONARY_ARGUMENT_Key 0
#define ZENTU_DICTIONARY_ARGUMENT_Value 1
