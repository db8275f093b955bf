// System.Collections.Generic.Dictionary<TKey, TValue> with KeyValuePair, its enumerator and its key and
// value collections: templates over the key and value C++ types, and the class templates zentu-gen writes
// every closed instance's bodies over (Collections.decl names them with bodies(...)). A program declares
//   instance Dictionary<int, float>;   // and KeyValuePair<int, float>, Dictionary<int, float>.Enumerator,
//                                      // .KeyCollection, .KeyCollection.Enumerator, .ValueCollection and
//                                      // .ValueCollection.Enumerator
// and writes nothing else.
#pragma once

#include <cstring>
#include <type_traits>

#include "mscorlib.Types.gen.h"
#include "mscorlib.System.gen.h"
#include "scripts/corlib/CollectionInterfaceBodies.h"
#include "scripts/corlib/CollectionSupport.h"
#include "scripts/corlib/ObjectEquality.h"

namespace corlib::dictionary
{
using namespace corlib::collections;

// The first Insert allocates this many entries; later growth doubles it to 8, 16 and so on. That
// doubling relies on the number being above zero.
inline constexpr int32_t kInitialCapacity = 4;

// Keys hash and compare as ObjectEquality.h says; a struct key through its own overrides.
template <typename K, typename D>
int32_t KeyHash(D* d, K key)
{
    // Clearing the sign bit keeps every stored hash non-negative, since a negative value in
    // _hashes marks an entry that is not live (see ContainsValue). A key whose own hash is -1 is
    // stored under 2147483647.
    return ManagedHashCode(key, StructClass<K>(d, 0)) & 0x7fffffff;
}

template <typename K>
void CheckKey(K key)
{
    if constexpr (std::is_pointer_v<K>)
        if (!key)
            zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("key"));
}

// The bucket array's length also serves as the capacity of the key and value arrays, so Resize
// must give them all the same length. Callers make sure _buckets exists: Insert resizes first, and
// Clear asks only when _count is above zero.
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
        // Entries keep their indexes: 0 to _count - 1 are copied to the same places, so only the
        // hash chains have to be rebuilt. On the first Insert there are no old arrays to copy
        // from, hence the test above.
        const size_t n = static_cast<size_t>(d->_count);
        std::memcpy(static_cast<void*>(Elements<K>(keys)), Elements<K>(d->_keys), n * sizeof(K));
        std::memcpy(static_cast<void*>(Elements<V>(values)), Elements<V>(d->_values), n * sizeof(V));
    }
    Rehash(d, capacity, d->_count);
    d->_keys = keys;
    d->_values = values;
}

// Builds the test that FindInChain and UnlinkEntry apply to an entry index. The struct class is
// looked up once, when the lambda is made, not for each entry; the key array is read through d at
// each call.
template <typename K, typename D>
auto KeyMatches(D* d, K key)
{
    return [d, key, keyClass = StructClass<K>(d, 0)](int32_t i)
    { return ManagedEquals(Elements<K>(d->_keys)[i], key, keyClass); };
}

// Returns the entry's index, or -1 when the key is absent. The null check comes before the bucket
// test so that a null key also raises on a dictionary that has no arrays yet.
template <typename K, typename V, typename D>
int32_t FindEntry(D* d, K key)
{
    CheckKey(key);
    if (!d->_buckets)
        return -1;
    return FindInChain(d, KeyHash(d, key), KeyMatches(d, key));
}

// Serves both the indexer's setter and Add; `add` decides what a present key means. The search
// runs first, so a null or duplicate key raises before anything is allocated or changed.
template <typename K, typename V, typename D>
void Insert(D* d, K key, V value, bool add)
{
    const int32_t found = FindEntry<K, V>(d, key);
    if (found >= 0)
    {
        if (add)
            RaiseArgument("An item with the same key has already been added.");
        // Only the value is replaced: the key stored first stays, and neither _count nor the
        // chains change. The version still moves on, so enumerators made earlier no longer carry
        // the current one.
        Elements<V>(d->_values)[found] = value;
        ++d->_version;
        return;
    }
    if (!d->_buckets)
        Resize<K, V>(d, kInitialCapacity);
    int32_t index;
    // Entries given up by Remove are reused before the arrays grow. With three entries and one
    // removed, _count is 3 and _freeCount 1; the next Insert takes the freed index, _freeCount
    // drops to 0 and _count stays 3.
    if (d->_freeCount > 0)
    {
        index = TakeFreeEntry(d);
        --d->_freeCount;
    }
    else
    {
        // _count is the number of entries handed out since the last Clear, live or free, so it is
        // also the next unused index. The fifth key in a capacity of 4 grows the arrays to 8 and
        // gets index 4.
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

// Returns false for an absent key and leaves _version alone then. A removed entry keeps its place
// in the arrays: _count does not go down, and Count subtracts the free ones instead.
template <typename K, typename V, typename D>
bool Remove(D* d, K key)
{
    CheckKey(key);
    if (!d->_buckets)
        return false;
    const int32_t i = UnlinkEntry(d, KeyHash(d, key), KeyMatches(d, key));
    if (i < 0)
        return false;
    // Resetting the slots drops references that the arrays would otherwise keep alive for the
    // collector.
    Elements<K>(d->_keys)[i] = K{};
    Elements<V>(d->_values)[i] = V{};
    ++d->_freeCount;
    ++d->_version;
    return true;
}

template <typename K, typename V, typename D>
void Clear(D* d)
{
    // A dictionary that has never held an entry may have no arrays, so Capacity must not be asked
    // for then. Zero is the empty bucket. _hashes is left as it is, because walks such as
    // ContainsValue stop at _count, which becomes 0. The arrays themselves are kept for refilling.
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

// _count includes freed entries: with 5 used and 2 of them free, the dictionary holds 3.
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

// The out value is written in both cases, with the type's default when the key is absent. A null
// key still raises rather than returning false.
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
    // The hash test is needed beside the comparison: Remove leaves a default value in a freed
    // entry, so a search for 0 or null would otherwise match it. Before the first Insert _count is
    // 0 and the missing arrays are not read.
    for (int32_t i = 0; i < d->_count; ++i)
        if (Elements<int32_t>(d->_hashes)[i] >= 0 && ManagedEquals(Elements<V>(d->_values)[i], value, valueClass))
            return true;
    return false;
}

// Dictionary.Keys / Values: made once over the dictionary's own arguments and kept in it.
template <typename C, typename D>
C* View(D* d, C*& kept, int32_t typeDefinition)
{
    // `kept` refers to the dictionary's own field, so later calls return the same object. The view
    // holds no entries, only the dictionary, and therefore shows later changes. It is stored once
    // its _dictionary is set.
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
    // NewSibling closes the enumerator's class over the dictionary's arguments. The enumerator
    // records the dictionary's version at this moment; Insert, Remove and Clear move that number
    // on, which is how a change during the walk can be told.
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
    // The bound is _count, read anew at each step, since freed entries lie among the live ones;
    // Count would stop the walk too early. With three entries and the middle one removed, `take`
    // gets 0 and then 2.
    return NextLiveSlot(enumerator, enumerator->_dictionary, enumerator->_dictionary->_count, take);
}

// "[key, value]" through String.Format, so each part is its ToString and a null one is empty.
template <typename K, typename V>
zentu::vm::ManagedString* PairToString(zentu::vm::ManagedClass* pairClass, K key, V value)
{
    // pairClass must be a closed generic instance, because its arguments supply the classes to box
    // with. An int key 1 and value 2 give "[1, 2]".
    const zentu::vm::ZentuGenericInst* arguments = pairClass->genericClass->context.classInst;
    zentu::vm::ManagedObject* boxedKey = BoxAs(zentu::vm::ZentuClassFromType(arguments->typeArgv[0]), key);
    zentu::vm::ManagedObject* boxedValue = BoxAs(zentu::vm::ZentuClassFromType(arguments->typeArgv[1]), value);
    return Call_System_String_Format_String_Object_Object(zentu::vm::ZentuStringNewFromCString("[{0}, {1}]"), boxedKey,
                                                          boxedValue);
}
// The bodies of every closed Dictionary<TKey, TValue>; Self is the instance's struct, K and V the key's and
// value's C++ types as the prototypes give them (a reference is zentu::vm::ManagedObject*).
template <typename Self, typename K, typename V>
struct DictionaryBodies
{
    using Method = const zentu::vm::ZentuMethod*;
    using Enumerator =
        typename zentu::gen::NestedType<Self,
                                        zentu::gen::kTypeDef_System_Collections_Generic_Dictionary_2_Enumerator>::type;

    // Index 0 is a real entry, so an empty free list has to be -1. The arrays wait for the first
    // Insert.
    static void ctor(Self* self, Method) { self->_freeList = -1; }
    static int32_t get_Count(Self* self, Method) { return Count(self); }
    static V get_Item_TKey(Self* self, K key, Method) { return Get<K, V>(self, key); }
    static void set_Item_TKey_TValue(Self* self, K key, V value, Method) { Insert<K, V>(self, key, value, false); }
    static void Add_TKey_TValue(Self* self, K key, V value, Method) { Insert<K, V>(self, key, value, true); }
    static bool ContainsKey_TKey(Self* self, K key, Method) { return FindEntry<K, V>(self, key) >= 0; }
    static bool ContainsValue_TValue(Self* self, V value, Method) { return ContainsValue<K, V>(self, value); }
    static bool TryGetValue_TKey_TValueRef(Self* self, K key, V* value, Method)
    {
        return TryGetValue<K, V>(self, key, value);
    }
    static bool Remove_TKey(Self* self, K key, Method) { return dictionary::Remove<K, V>(self, key); }
    // The qualified name is needed: the member Clear hides the namespace's template of that name.
    static void Clear(Self* self, Method) { dictionary::Clear<K, V>(self); }
    static Enumerator* GetEnumerator(Self* self, Method)
    {
        return NewEnumerator<Enumerator>(self, zentu::gen::kTypeDef_System_Collections_Generic_Dictionary_2_Enumerator);
    }
    static auto* get_Keys(Self* self, Method)
    {
        return View(self, self->_keyCollection,
                    zentu::gen::kTypeDef_System_Collections_Generic_Dictionary_2_KeyCollection);
    }
    static auto* get_Values(Self* self, Method)
    {
        return View(self, self->_valueCollection,
                    zentu::gen::kTypeDef_System_Collections_Generic_Dictionary_2_ValueCollection);
    }
};

// ... of every closed KeyValuePair<TKey, TValue> (a struct: its class comes from the method record).
template <typename Self, typename K, typename V>
struct KeyValuePairBodies
{
    using Method = const zentu::vm::ZentuMethod*;

    static void ctor_TKey_TValue(Self* self, K key, V value, Method)
    {
        self->key = key;
        self->value = value;
    }
    static K get_Key(Self* self, Method) { return self->key; }
    static V get_Value(Self* self, Method) { return self->value; }
    // Called without its method record (straight from C++), it runs again through the typed helper, which
    // passes the instance's own.
    static zentu::vm::ManagedString* ToString(Self* self, Method method)
    {
        if (!method || !method->klass)
            return Call_System_Collections_Generic_KeyValuePair_2_ToString(self);
        return PairToString<K, V>(method->klass, self->key, self->value);
    }
};

// ... of every closed Dictionary<TKey, TValue>.Enumerator.
template <typename Self, typename K, typename V>
struct EnumeratorBodies
{
    using Method = const zentu::vm::ZentuMethod*;

    static bool MoveNext(Self* self, Method)
    {
        return dictionary::MoveNext(self,
                                    [self](int32_t i)
                                    {
                                        self->_current.key = Elements<K>(self->_dictionary->_keys)[i];
                                        self->_current.value = Elements<V>(self->_dictionary->_values)[i];
                                    });
    }
    static void Reset(Self* self, Method) { ResetWalk(self, self->_dictionary); }
    static void Dispose(Self*, Method) {}
    // Returns the stored pair without checking the position; the IEnumerator form below does
    // check, through RequireInWalk.
    static auto get_Current(Self* self, Method) { return self->_current; }
    static zentu::vm::ManagedObject* System_Collections_IEnumerator_get_Current(Self* self, Method)
    {
        RequireInWalk(self, self->_dictionary->_count);
        return BoxAs(SiblingClass(self->_dictionary, zentu::gen::kTypeDef_System_Collections_Generic_KeyValuePair_2),
                     self->_current);
    }
};

// What Keys and Values share: the view over the dictionary's keys (Argument 0) or values (1), E their
// C++ type, EnumeratorDefinition its enumerator's type definition. ICollection<T> is read-only: the
// explicit mutators throw NotSupportedException.
template <typename Self, typename K, typename V, uint32_t Argument, int32_t EnumeratorDefinition>
struct ViewBodies
{
    using Method = const zentu::vm::ZentuMethod*;
    using E = std::conditional_t<Argument == 0, K, V>;
    using Enumerator = typename zentu::gen::NestedType<Self, EnumeratorDefinition>::type;

    // Looked up at each use and not kept, because Resize replaces both arrays. The result is null
    // until the dictionary's first Insert.
    static zentu::vm::ManagedArray* Entries(Self* self)
    {
        return Argument == 0 ? self->_dictionary->_keys : self->_dictionary->_values;
    }
    static const char* Mutation()
    {
        return Argument == 0 ? interfaces::kKeyCollectionMutation : interfaces::kValueCollectionMutation;
    }

    static int32_t get_Count(Self* self, Method) { return Count(self->_dictionary); }
    static Enumerator* GetEnumerator(Self* self, Method)
    {
        return NewEnumerator<Enumerator>(self->_dictionary, EnumeratorDefinition);
    }
    static void CopyTo(Self* self, zentu::vm::ManagedArray* array, int32_t index)
    {
        interfaces::ViewCopyTo<E>(self->_dictionary, Entries(self), array, index);
    }
};

// ... of every closed Dictionary<TKey, TValue>.KeyCollection.
template <typename Self, typename K, typename V>
struct KeyCollectionBodies
    : ViewBodies<Self, K, V, 0, zentu::gen::kTypeDef_System_Collections_Generic_Dictionary_2_KeyCollection_Enumerator>
{
    using Base = ViewBodies<Self, K, V, 0,
                            zentu::gen::kTypeDef_System_Collections_Generic_Dictionary_2_KeyCollection_Enumerator>;
    using Method = typename Base::Method;

    // A hash lookup, so a null key raises; the value collection's Contains walks the entries
    // instead and accepts null.
    static bool Contains_TKey(Self* self, K item, Method) { return FindEntry<K, V>(self->_dictionary, item) >= 0; }
    static bool System_Collections_Generic_ICollectionU3CTKeyU3E_get_IsReadOnly(Self*, Method) { return true; }
    static void System_Collections_Generic_ICollectionU3CTKeyU3E_Add_TKey(Self*, K, Method)
    {
        interfaces::RaiseNotSupported(Base::Mutation());
    }
    static bool System_Collections_Generic_ICollectionU3CTKeyU3E_Remove_TKey(Self*, K, Method)
    {
        // No return follows, so this relies on RaiseNotSupported not coming back.
        interfaces::RaiseNotSupported(Base::Mutation());
    }
    static void System_Collections_Generic_ICollectionU3CTKeyU3E_Clear(Self*, Method)
    {
        interfaces::RaiseNotSupported(Base::Mutation());
    }
    static void CopyTo_TKeyArray_Int32(Self* self, zentu::vm::ManagedArray* array, int32_t index, Method)
    {
        Base::CopyTo(self, array, index);
    }
};

// ... of every closed Dictionary<TKey, TValue>.ValueCollection.
template <typename Self, typename K, typename V>
struct ValueCollectionBodies
    : ViewBodies<Self, K, V, 1, zentu::gen::kTypeDef_System_Collections_Generic_Dictionary_2_ValueCollection_Enumerator>
{
    using Base = ViewBodies<Self, K, V, 1,
                            zentu::gen::kTypeDef_System_Collections_Generic_Dictionary_2_ValueCollection_Enumerator>;
    using Method = typename Base::Method;

    static bool Contains_TValue(Self* self, V item, Method) { return ContainsValue<K, V>(self->_dictionary, item); }
    static bool System_Collections_Generic_ICollectionU3CTValueU3E_get_IsReadOnly(Self*, Method) { return true; }
    static void System_Collections_Generic_ICollectionU3CTValueU3E_Add_TValue(Self*, V, Method)
    {
        interfaces::RaiseNotSupported(Base::Mutation());
    }
    static bool System_Collections_Generic_ICollectionU3CTValueU3E_Remove_TValue(Self*, V, Method)
    {
        interfaces::RaiseNotSupported(Base::Mutation());
    }
    static void System_Collections_Generic_ICollectionU3CTValueU3E_Clear(Self*, Method)
    {
        interfaces::RaiseNotSupported(Base::Mutation());
    }
    static void CopyTo_TValueArray_Int32(Self* self, zentu::vm::ManagedArray* array, int32_t index, Method)
    {
        Base::CopyTo(self, array, index);
    }
};

// ... of the keys' or values' enumerator (Argument as in ViewBodies).
template <typename Self, typename K, typename V, uint32_t Argument>
struct ViewEnumeratorBodies
{
    using Method = const zentu::vm::ZentuMethod*;
    using E = std::conditional_t<Argument == 0, K, V>;

    static bool MoveNext(Self* self, Method)
    {
        return dictionary::MoveNext(self,
                                    [self](int32_t i)
                                    {
                                        // Argument is a template constant, so an enumerator type
                                        // copies from one array only, the keys for 0 and the
                                        // values for 1.
                                        zentu::vm::ManagedArray* entries =
                                            Argument == 0 ? self->_dictionary->_keys : self->_dictionary->_values;
                                        self->_current = Elements<E>(entries)[i];
                                    });
    }
    static void Reset(Self* self, Method) { ResetWalk(self, self->_dictionary); }
    static void Dispose(Self*, Method) {}
    static E get_Current(Self* self, Method) { return self->_current; }
    static zentu::vm::ManagedObject* System_Collections_IEnumerator_get_Current(Self* self, Method)
    {
        RequireInWalk(self, self->_dictionary->_count);
        return BoxAs(ArgumentClass(self->_dictionary, Argument), self->_current);
    }
};

// These names only fix Argument, which must match the one the collection's ViewBodies uses.
template <typename Self, typename K, typename V>
using KeyEnumeratorBodies = ViewEnumeratorBodies<Self, K, V, 0>;
template <typename Self, typename K, typename V>
using ValueEnumeratorBodies = ViewEnumeratorBodies<Self, K, V, 1>;
} // namespace corlib::dictionary
