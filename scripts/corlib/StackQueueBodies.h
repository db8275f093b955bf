// System.Collections.Generic.Stack<T> and Queue<T> with their enumerators: templates over the element's
// C++ type and the macros that write one instance's bodies. A program writes out
//   ZENTU_STACK_BODIES(Single, float)   // Stack<float> and its enumerator
//   ZENTU_QUEUE_BODIES(Single, float)   // Queue<float> and its enumerator
#pragma once

#include <cstring>

#include "mscorlib.gen.h"
#include "scripts/corlib/CollectionSupport.h"
#include "scripts/corlib/ObjectEquality.h"

namespace corlib::stackqueue
{
using namespace corlib::collections;

inline constexpr int32_t kDefaultCapacity = 4;

template <typename E, typename S>
void Push(S* s, E item)
{
    if (s->_size == Length(s->_array))
    {
        zentu::vm::ManagedArray* grown = NewArgumentArray(s, s->_size ? s->_size * 2 : kDefaultCapacity);
        if (s->_size)
            std::memcpy(static_cast<void*>(Elements<E>(grown)), Elements<E>(s->_array),
                        static_cast<size_t>(s->_size) * sizeof(E));
        s->_array = grown;
    }
    Elements<E>(s->_array)[s->_size++] = item;
    ++s->_version;
}

template <typename E, typename S>
E Pop(S* s, bool remove)
{
    if (s->_size == 0)
        RaiseInvalidOperation("Stack empty.");
    E item = Elements<E>(s->_array)[s->_size - 1];
    if (remove)
    {
        Elements<E>(s->_array)[--s->_size] = E{};
        ++s->_version;
    }
    return item;
}

template <typename E, typename S>
bool StackContains(S* s, E item)
{
    zentu::vm::ManagedClass* valueClass = StructClass<E>(s);
    for (int32_t i = 0; i < s->_size; ++i)
        if (ManagedEquals(Elements<E>(s->_array)[i], item, valueClass))
            return true;
    return false;
}

template <typename E, typename S>
void StackClear(S* s)
{
    if (s->_size)
        std::memset(static_cast<void*>(Elements<E>(s->_array)), 0, static_cast<size_t>(s->_size) * sizeof(E));
    s->_size = 0;
    ++s->_version;
}

template <typename E, typename Q>
E& QueueAt(Q* q, int32_t i)
{
    return Elements<E>(q->_array)[(q->_head + i) % Length(q->_array)];
}

template <typename E, typename Q>
void Enqueue(Q* q, E item)
{
    const int32_t capacity = Length(q->_array);
    if (q->_size == capacity)
    {
        zentu::vm::ManagedArray* grown = NewArgumentArray(q, capacity ? capacity * 2 : kDefaultCapacity);
        for (int32_t i = 0; i < q->_size; ++i)
            Elements<E>(grown)[i] = QueueAt<E>(q, i);
        q->_array = grown;
        q->_head = 0;
        q->_tail = q->_size;
    }
    Elements<E>(q->_array)[q->_tail] = item;
    q->_tail = (q->_tail + 1) % Length(q->_array);
    ++q->_size;
    ++q->_version;
}

template <typename E, typename Q>
E Dequeue(Q* q, bool remove)
{
    if (q->_size == 0)
        RaiseInvalidOperation("Queue empty.");
    E item = Elements<E>(q->_array)[q->_head];
    if (remove)
    {
        Elements<E>(q->_array)[q->_head] = E{};
        q->_head = (q->_head + 1) % Length(q->_array);
        --q->_size;
        ++q->_version;
    }
    return item;
}

template <typename E, typename Q>
bool QueueContains(Q* q, E item)
{
    zentu::vm::ManagedClass* valueClass = StructClass<E>(q);
    for (int32_t i = 0; i < q->_size; ++i)
        if (ManagedEquals(QueueAt<E>(q, i), item, valueClass))
            return true;
    return false;
}

template <typename E, typename Q>
void QueueClear(Q* q)
{
    if (q->_array)
        std::memset(static_cast<void*>(Elements<E>(q->_array)), 0, static_cast<size_t>(Length(q->_array)) * sizeof(E));
    q->_head = q->_tail = q->_size = 0;
    ++q->_version;
}

// The enumerators' _index sentinels, as their declarations describe.
inline constexpr int32_t kStackNotStarted = -2;
inline constexpr int32_t kStackEnded = -1;
inline constexpr int32_t kQueueNotStarted = -1;
inline constexpr int32_t kQueueEnded = -2;

// Of the enumerator class over the collection's own argument, so it implements the IEnumerator<T> asked for.
template <typename En, typename C>
En* NewEnumerator(C* collection, int32_t typeDefinition, int32_t notStarted)
{
    auto* enumerator = NewSibling<En>(collection, typeDefinition);
    enumerator->_index = notStarted;
    enumerator->_version = collection->_version;
    return enumerator;
}

template <typename En, typename C>
void CheckVersion(En* enumerator, C* collection)
{
    if (enumerator->_version != collection->_version)
        RaiseInvalidOperation(kModified);
}

// Top to bottom: from _size - 1 down to 0.
template <typename E, typename En>
bool StackMoveNext(En* enumerator)
{
    auto* s = enumerator->_stack;
    CheckVersion(enumerator, s);
    if (enumerator->_index == kStackEnded)
        return false;
    enumerator->_index = enumerator->_index == kStackNotStarted ? s->_size - 1 : enumerator->_index - 1;
    if (enumerator->_index >= 0)
    {
        enumerator->_current = Elements<E>(s->_array)[enumerator->_index];
        return true;
    }
    enumerator->_index = kStackEnded;
    enumerator->_current = E{};
    return false;
}

// Front to back: _index counts from the head.
template <typename E, typename En>
bool QueueMoveNext(En* enumerator)
{
    auto* q = enumerator->_queue;
    CheckVersion(enumerator, q);
    if (enumerator->_index == kQueueEnded)
        return false;
    ++enumerator->_index;
    if (enumerator->_index < q->_size)
    {
        enumerator->_current = QueueAt<E>(q, enumerator->_index);
        return true;
    }
    enumerator->_index = kQueueEnded;
    enumerator->_current = E{};
    return false;
}

// Current, generic or not, only between a successful MoveNext and the end.
template <typename E, typename En>
E Current(En* enumerator, int32_t notStarted, int32_t ended)
{
    if (enumerator->_index == notStarted)
        RaiseInvalidOperation(kNotStarted);
    if (enumerator->_index == ended)
        RaiseInvalidOperation(kEnded);
    return enumerator->_current;
}
} // namespace corlib::stackqueue

// WHAT is Stack or Queue, FIELD the enumerator's field for the collection. Needs the instance line of
// WHAT<X>.Enumerator (checked as in ListBodies.h).
#define ZENTU_STACK_QUEUE_ENUMERATOR_BODIES(WHAT, FIELD, SUFFIX, E, NOT_STARTED, ENDED)                                \
    static_assert(zentu::gen::kToken_System_Collections_Generic_##WHAT##_1_Enumerator_##SUFFIX##_MoveNext != 0u,       \
                  "declare the instance " #WHAT "<...>.Enumerator");                                                   \
    System_Collections_Generic_##WHAT##_1_Enumerator_##SUFFIX##_t*                                                     \
        System_Collections_Generic_##WHAT##_1_##SUFFIX##_GetEnumerator(                                                \
            System_Collections_Generic_##WHAT##_1_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)                   \
    {                                                                                                                  \
        auto* enumerator =                                                                                             \
            corlib::stackqueue::NewEnumerator<System_Collections_Generic_##WHAT##_1_Enumerator_##SUFFIX##_t>(          \
                self, zentu::gen::kTypeDef_System_Collections_Generic_##WHAT##_1_Enumerator, NOT_STARTED);             \
        enumerator->FIELD = self;                                                                                      \
        return enumerator;                                                                                             \
    }                                                                                                                  \
    bool System_Collections_Generic_##WHAT##_1_Enumerator_##SUFFIX##_MoveNext(                                         \
        System_Collections_Generic_##WHAT##_1_Enumerator_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)            \
    {                                                                                                                  \
        return corlib::stackqueue::WHAT##MoveNext<E>(self);                                                            \
    }                                                                                                                  \
    void System_Collections_Generic_##WHAT##_1_Enumerator_##SUFFIX##_Reset(                                            \
        System_Collections_Generic_##WHAT##_1_Enumerator_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)            \
    {                                                                                                                  \
        corlib::stackqueue::CheckVersion(self, self->FIELD);                                                           \
        self->_index = NOT_STARTED;                                                                                    \
        self->_current = {};                                                                                           \
    }                                                                                                                  \
    void System_Collections_Generic_##WHAT##_1_Enumerator_##SUFFIX##_Dispose(                                          \
        System_Collections_Generic_##WHAT##_1_Enumerator_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)            \
    {                                                                                                                  \
        self->_index = ENDED;                                                                                          \
        self->_current = {};                                                                                           \
    }                                                                                                                  \
    E System_Collections_Generic_##WHAT##_1_Enumerator_##SUFFIX##_get_Current(                                         \
        System_Collections_Generic_##WHAT##_1_Enumerator_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)            \
    {                                                                                                                  \
        return corlib::stackqueue::Current<E>(self, NOT_STARTED, ENDED);                                               \
    }                                                                                                                  \
    zentu::vm::ManagedObject*                                                                                          \
        System_Collections_Generic_##WHAT##_1_Enumerator_##SUFFIX##_System_Collections_IEnumerator_get_Current(        \
            System_Collections_Generic_##WHAT##_1_Enumerator_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)        \
    {                                                                                                                  \
        E value = corlib::stackqueue::Current<E>(self, NOT_STARTED, ENDED);                                            \
        return corlib::collections::BoxAs(corlib::collections::ArgumentClass(self->FIELD), value);                     \
    }

#define ZENTU_STACK_BODIES(SUFFIX, E)                                                                                  \
    void System_Collections_Generic_Stack_1_##SUFFIX##_ctor(System_Collections_Generic_Stack_1_##SUFFIX##_t*,          \
                                                            const zentu::vm::ZentuMethod*)                             \
    {                                                                                                                  \
    }                                                                                                                  \
    int32_t System_Collections_Generic_Stack_1_##SUFFIX##_get_Count(                                                   \
        System_Collections_Generic_Stack_1_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)                          \
    {                                                                                                                  \
        return self->_size;                                                                                            \
    }                                                                                                                  \
    void System_Collections_Generic_Stack_1_##SUFFIX##_Push_T(System_Collections_Generic_Stack_1_##SUFFIX##_t* self,   \
                                                              E item_, const zentu::vm::ZentuMethod*)                  \
    {                                                                                                                  \
        corlib::stackqueue::Push<E>(self, item_);                                                                      \
    }                                                                                                                  \
    E System_Collections_Generic_Stack_1_##SUFFIX##_Pop(System_Collections_Generic_Stack_1_##SUFFIX##_t* self,         \
                                                        const zentu::vm::ZentuMethod*)                                 \
    {                                                                                                                  \
        return corlib::stackqueue::Pop<E>(self, true);                                                                 \
    }                                                                                                                  \
    E System_Collections_Generic_Stack_1_##SUFFIX##_Peek(System_Collections_Generic_Stack_1_##SUFFIX##_t* self,        \
                                                         const zentu::vm::ZentuMethod*)                                \
    {                                                                                                                  \
        return corlib::stackqueue::Pop<E>(self, false);                                                                \
    }                                                                                                                  \
    bool System_Collections_Generic_Stack_1_##SUFFIX##_Contains_T(                                                     \
        System_Collections_Generic_Stack_1_##SUFFIX##_t* self, E item_, const zentu::vm::ZentuMethod*)                 \
    {                                                                                                                  \
        return corlib::stackqueue::StackContains<E>(self, item_);                                                      \
    }                                                                                                                  \
    void System_Collections_Generic_Stack_1_##SUFFIX##_Clear(System_Collections_Generic_Stack_1_##SUFFIX##_t* self,    \
                                                             const zentu::vm::ZentuMethod*)                            \
    {                                                                                                                  \
        corlib::stackqueue::StackClear<E>(self);                                                                       \
    }                                                                                                                  \
    ZENTU_STACK_QUEUE_ENUMERATOR_BODIES(Stack, _stack, SUFFIX, E, corlib::stackqueue::kStackNotStarted,                \
                                        corlib::stackqueue::kStackEnded)

#define ZENTU_QUEUE_BODIES(SUFFIX, E)                                                                                  \
    void System_Collections_Generic_Queue_1_##SUFFIX##_ctor(System_Collections_Generic_Queue_1_##SUFFIX##_t*,          \
                                                            const zentu::vm::ZentuMethod*)                             \
    {                                                                                                                  \
    }                                                                                                                  \
    int32_t System_Collections_Generic_Queue_1_##SUFFIX##_get_Count(                                                   \
        System_Collections_Generic_Queue_1_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)                          \
    {                                                                                                                  \
        return self->_size;                                                                                            \
    }                                                                                                                  \
    void System_Collections_Generic_Queue_1_##SUFFIX##_Enqueue_T(                                                      \
        System_Collections_Generic_Queue_1_##SUFFIX##_t* self, E item_, const zentu::vm::ZentuMethod*)                 \
    {                                                                                                                  \
        corlib::stackqueue::Enqueue<E>(self, item_);                                                                   \
    }                                                                                                                  \
    E System_Collections_Generic_Queue_1_##SUFFIX##_Dequeue(System_Collections_Generic_Queue_1_##SUFFIX##_t* self,     \
                                                            const zentu::vm::ZentuMethod*)                             \
    {                                                                                                                  \
        return corlib::stackqueue::Dequeue<E>(self, true);                                                             \
    }                                                                                                                  \
    E System_Collections_Generic_Queue_1_##SUFFIX##_Peek(System_Collections_Generic_Queue_1_##SUFFIX##_t* self,        \
                                                         const zentu::vm::ZentuMethod*)                                \
    {                                                                                                                  \
        return corlib::stackqueue::Dequeue<E>(self, false);                                                            \
    }                                                                                                                  \
    bool System_Collections_Generic_Queue_1_##SUFFIX##_Contains_T(                                                     \
        System_Collections_Generic_Queue_1_##SUFFIX##_t* self, E item_, const zentu::vm::ZentuMethod*)                 \
    {                                                                                                                  \
        return corlib::stackqueue::QueueContains<E>(self, item_);                                                      \
    }                                                                                                                  \
    void System_Collections_Generic_Queue_1_##SUFFIX##_Clear(System_Collections_Generic_Queue_1_##SUFFIX##_t* self,    \
                                                             const zentu::vm::ZentuMethod*)                            \
    {                                                                                                                  \
        corlib::stackqueue::QueueClear<E>(self);                                                                       \
    }                                                                                                                  \
    ZENTU_STACK_QUEUE_ENUMERATOR_BODIES(Queue, _queue, SUFFIX, E, corlib::stackqueue::kQueueNotStarted,                \
                                        corlib::stackqueue::kQueueEnded)
