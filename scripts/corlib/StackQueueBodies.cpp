// System.Collections.Generic.Stack<T> and Queue<T>: templates over the element's C++ type, written out
// for the shared reference form (Object) and Int32.
#include <cstring>
#include <type_traits>

#include "mscorlib.gen.h"
#include "scripts/corlib/ObjectEquality.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace {

constexpr int32_t kDefaultCapacity = 4;

[[noreturn]] void RaiseEmpty(const char* message)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewInvalidOperation(message));
}

template <typename E> E* Items(ManagedArray* array) { return static_cast<E*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(E), 0)); }

ManagedArray* NewArray(void* owner, int32_t length)
{
    auto* object = static_cast<ManagedObject*>(owner);
    return zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuClassFromType(object->klass->genericClass->context.classInst->typeArgv[0]), length);
}

template <typename E> bool ElementEquals(E a, E b) { return corlib::ManagedEquals(a, b); }

int32_t Capacity(ManagedArray* array) { return array ? static_cast<int32_t>(array->length) : 0; }

template <typename E, typename S> void Push(S* s, E item)
{
    if (s->_size == Capacity(s->_array)) {
        ManagedArray* grown = NewArray(s, s->_size ? s->_size * 2 : kDefaultCapacity);
        if (s->_size)
            std::memcpy(Items<E>(grown), Items<E>(s->_array), static_cast<size_t>(s->_size) * sizeof(E));
        s->_array = grown;
    }
    Items<E>(s->_array)[s->_size++] = item;
    ++s->_version;
}

template <typename E, typename S> E Pop(S* s, bool remove)
{
    if (s->_size == 0)
        RaiseEmpty("Stack empty.");
    E item = Items<E>(s->_array)[s->_size - 1];
    if (remove) {
        Items<E>(s->_array)[--s->_size] = E{};
        ++s->_version;
    }
    return item;
}

template <typename E, typename S> bool StackContains(S* s, E item)
{
    for (int32_t i = 0; i < s->_size; ++i)
        if (ElementEquals(Items<E>(s->_array)[i], item))
            return true;
    return false;
}

template <typename E, typename S> void StackClear(S* s)
{
    if (s->_size)
        std::memset(static_cast<void*>(Items<E>(s->_array)), 0, static_cast<size_t>(s->_size) * sizeof(E));
    s->_size = 0;
    ++s->_version;
}

template <typename E, typename Q> void Enqueue(Q* q, E item)
{
    const int32_t capacity = Capacity(q->_array);
    if (q->_size == capacity) {
        ManagedArray* grown = NewArray(q, capacity ? capacity * 2 : kDefaultCapacity);
        for (int32_t i = 0; i < q->_size; ++i)
            Items<E>(grown)[i] = Items<E>(q->_array)[(q->_head + i) % capacity];
        q->_array = grown;
        q->_head = 0;
        q->_tail = q->_size;
    }
    Items<E>(q->_array)[q->_tail] = item;
    q->_tail = (q->_tail + 1) % Capacity(q->_array);
    ++q->_size;
    ++q->_version;
}

template <typename E, typename Q> E Dequeue(Q* q, bool remove)
{
    if (q->_size == 0)
        RaiseEmpty("Queue empty.");
    E item = Items<E>(q->_array)[q->_head];
    if (remove) {
        Items<E>(q->_array)[q->_head] = E{};
        q->_head = (q->_head + 1) % Capacity(q->_array);
        --q->_size;
        ++q->_version;
    }
    return item;
}

template <typename E, typename Q> bool QueueContains(Q* q, E item)
{
    for (int32_t i = 0; i < q->_size; ++i)
        if (ElementEquals(Items<E>(q->_array)[(q->_head + i) % Capacity(q->_array)], item))
            return true;
    return false;
}

template <typename E, typename Q> void QueueClear(Q* q)
{
    if (q->_array)
        std::memset(static_cast<void*>(Items<E>(q->_array)), 0, static_cast<size_t>(Capacity(q->_array)) * sizeof(E));
    q->_head = q->_tail = q->_size = 0;
    ++q->_version;
}

using ObjectRef = ManagedObject*;

} // namespace

#define ZENTU_STACK_QUEUE_BODIES(SUFFIX, E)                                                                                        \
    using Stack_##SUFFIX = System_Collections_Generic_Stack_1__##SUFFIX##_t;                                                       \
    using Queue_##SUFFIX = System_Collections_Generic_Queue_1__##SUFFIX##_t;                                                       \
    void System_Collections_Generic_Stack_1__##SUFFIX##_ctor(Stack_##SUFFIX*, const ZentuMethod*) {}                              \
    int32_t System_Collections_Generic_Stack_1__##SUFFIX##_get_Count(Stack_##SUFFIX* __this, const ZentuMethod*) { return __this->_size; } \
    void System_Collections_Generic_Stack_1__##SUFFIX##_Push(Stack_##SUFFIX* __this, E item_, const ZentuMethod*) { Push<E>(__this, item_); } \
    E System_Collections_Generic_Stack_1__##SUFFIX##_Pop(Stack_##SUFFIX* __this, const ZentuMethod*) { return Pop<E>(__this, true); } \
    E System_Collections_Generic_Stack_1__##SUFFIX##_Peek(Stack_##SUFFIX* __this, const ZentuMethod*) { return Pop<E>(__this, false); } \
    bool System_Collections_Generic_Stack_1__##SUFFIX##_Contains(Stack_##SUFFIX* __this, E item_, const ZentuMethod*)           \
    {                                                                                                                              \
        return StackContains<E>(__this, item_);                                                                                    \
    }                                                                                                                              \
    void System_Collections_Generic_Stack_1__##SUFFIX##_Clear(Stack_##SUFFIX* __this, const ZentuMethod*) { StackClear<E>(__this); } \
    void System_Collections_Generic_Queue_1__##SUFFIX##_ctor(Queue_##SUFFIX*, const ZentuMethod*) {}                              \
    int32_t System_Collections_Generic_Queue_1__##SUFFIX##_get_Count(Queue_##SUFFIX* __this, const ZentuMethod*) { return __this->_size; } \
    void System_Collections_Generic_Queue_1__##SUFFIX##_Enqueue(Queue_##SUFFIX* __this, E item_, const ZentuMethod*)            \
    {                                                                                                                              \
        Enqueue<E>(__this, item_);                                                                                                 \
    }                                                                                                                              \
    E System_Collections_Generic_Queue_1__##SUFFIX##_Dequeue(Queue_##SUFFIX* __this, const ZentuMethod*) { return Dequeue<E>(__this, true); } \
    E System_Collections_Generic_Queue_1__##SUFFIX##_Peek(Queue_##SUFFIX* __this, const ZentuMethod*) { return Dequeue<E>(__this, false); } \
    bool System_Collections_Generic_Queue_1__##SUFFIX##_Contains(Queue_##SUFFIX* __this, E item_, const ZentuMethod*)           \
    {                                                                                                                              \
        return QueueContains<E>(__this, item_);                                                                                    \
    }                                                                                                                              \
    void System_Collections_Generic_Queue_1__##SUFFIX##_Clear(Queue_##SUFFIX* __this, const ZentuMethod*) { QueueClear<E>(__this); }

ZENTU_STACK_QUEUE_BODIES(Object, ObjectRef)
ZENTU_STACK_QUEUE_BODIES(Int32, int32_t)
