// What the collection body templates share: the classes of a generic instance's arguments, typed element
// access, new arrays over those classes, the exceptions of the collections and their enumerators' walk
// (version check, reset, the hashed collections' slot walk). Included by the *Bodies.h headers; a
// program's own body files reach it through them.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/Object.h"
#include "scripts/corlib/ObjectEquality.h"

namespace corlib::collections
{
inline constexpr const char* kModified = "Collection was modified; enumeration operation may not execute.";
// The non-generic Current of List, HashSet and Dictionary (and its key and value collections).
inline constexpr const char* kCantHappen = "Enumeration has either not started or has already finished.";
// The Current of Stack and Queue, generic or not.
inline constexpr const char* kNotStarted = "Enumeration has not started. Call MoveNext.";
inline constexpr const char* kEnded = "Enumeration already finished.";

[[noreturn]] inline void RaiseInvalidOperation(const char* message)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewInvalidOperation(message));
}

[[noreturn]] inline void RaiseArgument(const char* message)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(nullptr, message));
}

inline void RequireArgument(const void* value, const char* name)
{
    if (!value)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull(name));
}

// The object's class's own generic argument `index` (List<string>'s String, though the shared code runs).
inline zentu::vm::ManagedClass* ArgumentClass(const void* object, uint32_t index = 0)
{
    const auto* managed = static_cast<const zentu::vm::ManagedObject*>(object);
    return zentu::vm::ZentuClassFromType(managed->klass->genericClass->context.classInst->typeArgv[index]);
}

// The instance of a generic definition over the same arguments as the object's class: the enumerator and
// key-value pair classes of a Dictionary<string, int> are made over String and Int32.
inline zentu::vm::ManagedClass* SiblingClass(const void* object, int32_t typeDefinition)
{
    const auto* managed = static_cast<const zentu::vm::ManagedObject*>(object);
    return zentu::vm::ZentuGenericClassGetClass(
        zentu::vm::ZentuGenericClassGet(typeDefinition, managed->klass->genericClass->context.classInst));
}

template <typename Object>
Object* NewSibling(const void* object, int32_t typeDefinition)
{
    return reinterpret_cast<Object*>(zentu::vm::ZentuObjectNew(SiblingClass(object, typeDefinition)));
}

// Elements as the C++ type the generated prototypes give them; its size is the element class's value
// size (or a reference's), which the collection tests check for values of 1, 2, 8 and struct size.
template <typename E>
E* Elements(zentu::vm::ManagedArray* array)
{
    return static_cast<E*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(E), 0));
}

// The class of a struct argument, for its own Equals and GetHashCode; null for references and primitives.
template <typename E>
zentu::vm::ManagedClass* StructClass(const void* owner, uint32_t index = 0)
{
    if constexpr (corlib::kIsStruct<E>)
        return ArgumentClass(owner, index);
    else
        return (void)owner, (void)index, nullptr;
}

inline int32_t Length(zentu::vm::ManagedArray* array) { return array ? static_cast<int32_t>(array->length) : 0; }

// An array of the owner's generic argument `index`, so a List<string>'s items are a string[].
inline zentu::vm::ManagedArray* NewArgumentArray(const void* owner, int32_t length, uint32_t index = 0)
{
    return zentu::vm::ZentuArrayNewFromElementClass(ArgumentClass(owner, index), length);
}

inline zentu::vm::ManagedArray* NewInt32Array(int32_t length)
{
    return zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuClassFromName(nullptr, "System", "Int32"), length);
}

// A value boxed as its class (a reference as itself), for the non-generic Current.
template <typename E>
zentu::vm::ManagedObject* BoxAs(zentu::vm::ManagedClass* klass, E value)
{
    if constexpr (std::is_pointer_v<E>)
        return reinterpret_cast<zentu::vm::ManagedObject*>(value);
    else
        return zentu::vm::ZentuBox(klass, &value);
}

// An enumerator's _index is the next position of its walk, 0 before it starts and the end + 1 after
// it; the walk stops with InvalidOperationException once the collection's _version moved.
template <typename En, typename C>
void RequireUnchanged(const En* enumerator, const C* collection)
{
    if (enumerator->_version != collection->_version)
        RaiseInvalidOperation(kModified);
}

template <typename En, typename C>
void ResetWalk(En* enumerator, const C* collection)
{
    RequireUnchanged(enumerator, collection);
    enumerator->_index = 0;
    enumerator->_current = {};
}

// The non-generic Current of a walk that ends at `end`: only between a successful MoveNext and the end.
template <typename En>
void RequireInWalk(const En* enumerator, int32_t end)
{
    if (enumerator->_index == 0 || enumerator->_index == end + 1)
        RaiseInvalidOperation(kCantHappen);
}

// The walk of the hashed collections (HashSet, Dictionary) over their first `used` slots: hands the
// index of the next live one (its _hashes entry not negative) to `take`.
template <typename En, typename C, typename Take>
bool NextLiveSlot(En* enumerator, C* collection, int32_t used, Take take)
{
    RequireUnchanged(enumerator, collection);
    while (enumerator->_index < used)
    {
        const int32_t i = enumerator->_index++;
        if (Elements<int32_t>(collection->_hashes)[i] >= 0)
        {
            take(i);
            return true;
        }
    }
    enumerator->_index = used + 1;
    enumerator->_current = {};
    return false;
}
// ---- chained hashing over parallel arrays (HashSet, Dictionary) ----
// _buckets[hash % capacity] and _next[i] hold an entry's index + 1, 0 ending a chain; _hashes[i] is the
// entry's hash, -1 for a free one. Free entries chain through _next the same way from _freeList (-1
// when there is none).

// The entry of `hash` for which matches(i) holds, or -1.
template <typename C, typename Matches>
int32_t FindInChain(const C* c, int32_t hash, Matches matches)
{
    if (!c->_buckets)
        return -1;
    for (int32_t i = Elements<int32_t>(c->_buckets)[hash % Length(c->_buckets)] - 1; i >= 0;
         i = Elements<int32_t>(c->_next)[i] - 1)
        if (Elements<int32_t>(c->_hashes)[i] == hash && matches(i))
            return i;
    return -1;
}

// Entry `index` at the head of its hash's chain.
template <typename C>
void LinkEntry(C* c, int32_t index, int32_t hash)
{
    Elements<int32_t>(c->_hashes)[index] = hash;
    int32_t& head = Elements<int32_t>(c->_buckets)[hash % Length(c->_buckets)];
    Elements<int32_t>(c->_next)[index] = head;
    head = index + 1;
}

// Takes the entry of `hash` for which matches(i) holds out of its chain onto the free list; its index, or
// -1. The caller clears its own entry arrays.
template <typename C, typename Matches>
int32_t UnlinkEntry(C* c, int32_t hash, Matches matches)
{
    if (!c->_buckets)
        return -1;
    int32_t* link = &Elements<int32_t>(c->_buckets)[hash % Length(c->_buckets)];
    for (int32_t i = *link - 1; i >= 0; link = &Elements<int32_t>(c->_next)[i], i = *link - 1)
    {
        if (Elements<int32_t>(c->_hashes)[i] != hash || !matches(i))
            continue;
        *link = Elements<int32_t>(c->_next)[i];
        Elements<int32_t>(c->_hashes)[i] = -1;
        Elements<int32_t>(c->_next)[i] = c->_freeList + 1;
        c->_freeList = i;
        return i;
    }
    return -1;
}

// A free entry off the free list, or -1.
template <typename C>
int32_t TakeFreeEntry(C* c)
{
    const int32_t index = c->_freeList;
    if (index >= 0)
        c->_freeList = Elements<int32_t>(c->_next)[index] - 1;
    return index;
}

// New bucket, link and hash arrays of `capacity` for the first `used` entries, the live ones relinked;
// the caller copies its own entry arrays. Runs only while the free list is empty (its links are not kept).
template <typename C>
void Rehash(C* c, int32_t capacity, int32_t used)
{
    zentu::vm::ManagedArray* buckets = NewInt32Array(capacity);
    zentu::vm::ManagedArray* next = NewInt32Array(capacity);
    zentu::vm::ManagedArray* hashes = NewInt32Array(capacity);
    if (used > 0)
        std::memcpy(Elements<int32_t>(hashes), Elements<int32_t>(c->_hashes),
                    static_cast<size_t>(used) * sizeof(int32_t));
    c->_buckets = buckets;
    c->_next = next;
    c->_hashes = hashes;
    for (int32_t i = 0; i < used; ++i)
        if (const int32_t hash = Elements<int32_t>(hashes)[i]; hash >= 0)
            LinkEntry(c, i, hash);
}
} // namespace corlib::collections
