// System.Collections.Generic.Stack<T> and Queue<T> with their enumerators: templates over the element's
// C++ type, and the class templates zentu-gen writes every closed instance's bodies over (`instance
// Stack<float>;` and `instance Stack<float>.Enumerator;` are all a program writes).
#pragma once

#include <cstring>

#include "mscorlib.Types.gen.h"
#include "scripts/corlib/CollectionSupport.h"
#include "scripts/corlib/ObjectEquality.h"

namespace corlib::stackqueue
{
using namespace corlib::collections;

// The size of the first array, made by the first Push or Enqueue; after that the capacity doubles.
inline constexpr int32_t kDefaultCapacity = 4;

// Adds on top. The bottom item is at index 0 and the top at _size - 1, so nothing moves unless the
// array has to grow.
template <typename E, typename S>
void Push(S* s, E item)
{
    // With 4 items in an array of 4, the array is replaced by one of 8 before the write, so the
    // store below has a free slot.
    if (s->_size == Length(s->_array))
    {
        zentu::vm::ManagedArray* grown = NewArgumentArray(s, s->_size ? s->_size * 2 : kDefaultCapacity);
        // Skipped on the first growth, when there are no items to copy.
        if (s->_size)
            std::memcpy(static_cast<void*>(Elements<E>(grown)), Elements<E>(s->_array),
                        static_cast<size_t>(s->_size) * sizeof(E));
        s->_array = grown;
    }
    Elements<E>(s->_array)[s->_size++] = item;
    // Tells running enumerators that the stack changed; their next MoveNext or Reset raises.
    ++s->_version;
}

// Serves both Pop and Peek. With remove false it changes nothing, not even the version, so a Peek
// doesn't disturb an enumerator.
template <typename E, typename S>
E Pop(S* s, bool remove)
{
    if (s->_size == 0)
        RaiseInvalidOperation("Stack empty.");
    E item = Elements<E>(s->_array)[s->_size - 1];
    if (remove)
    {
        // Clears the freed slot, so the array doesn't keep a popped object reachable for the
        // garbage collector.
        Elements<E>(s->_array)[--s->_size] = E{};
        ++s->_version;
    }
    return item;
}

template <typename E, typename S>
bool StackContains(S* s, E item)
{
    // Looked up once before the loop, since each comparison needs it.
    zentu::vm::ManagedClass* valueClass = StructClass<E>(s);
    for (int32_t i = 0; i < s->_size; ++i)
        if (ManagedEquals(Elements<E>(s->_array)[i], item, valueClass))
            return true;
    return false;
}

template <typename E, typename S>
void StackClear(S* s)
{
    // Only the slots below _size can hold items, because Pop clears the ones it frees. The array
    // is kept, so later pushes reuse its capacity.
    if (s->_size)
        std::memset(static_cast<void*>(Elements<E>(s->_array)), 0, static_cast<size_t>(s->_size) * sizeof(E));
    s->_size = 0;
    ++s->_version;
}

// Turns a position counted from the front into a slot of the circular array. With a head of 3 and
// a capacity of 4, item 2 is in slot 5 % 4 = 1. The array must exist, so callers keep i below
// _size.
template <typename E, typename Q>
E& QueueAt(Q* q, int32_t i)
{
    return Elements<E>(q->_array)[(q->_head + i) % Length(q->_array)];
}

template <typename E, typename Q>
void Enqueue(Q* q, E item)
{
    const int32_t capacity = Length(q->_array);
    // Fullness is judged by _size, because _head equals _tail both when the queue is full and when
    // it is empty.
    if (q->_size == capacity)
    {
        zentu::vm::ManagedArray* grown = NewArgumentArray(q, capacity ? capacity * 2 : kDefaultCapacity);
        // Copies item by item in queue order, since the items may wrap round the end of the old
        // array. They then start at slot 0, which is why the head is reset and the tail set to
        // _size.
        for (int32_t i = 0; i < q->_size; ++i)
            Elements<E>(grown)[i] = QueueAt<E>(q, i);
        q->_array = grown;
        q->_head = 0;
        q->_tail = q->_size;
    }
    Elements<E>(q->_array)[q->_tail] = item;
    // Wraps to slot 0 after the last one: in an array of 4, a tail of 3 becomes 0.
    q->_tail = (q->_tail + 1) % Length(q->_array);
    ++q->_size;
    ++q->_version;
}

// Serves both Dequeue and Peek. Peek passes remove as false and leaves the head, the size and the
// version alone.
template <typename E, typename Q>
E Dequeue(Q* q, bool remove)
{
    if (q->_size == 0)
        RaiseInvalidOperation("Queue empty.");
    E item = Elements<E>(q->_array)[q->_head];
    if (remove)
    {
        // Must come before the head moves on, or the wrong slot would be cleared. It also drops
        // the array's reference to the removed object.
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
    // Goes from front to back through QueueAt, so items that wrapped round are found too.
    for (int32_t i = 0; i < q->_size; ++i)
        if (ManagedEquals(QueueAt<E>(q, i), item, valueClass))
            return true;
    return false;
}

template <typename E, typename Q>
void QueueClear(Q* q)
{
    // Clears the whole array, not the first _size slots, because the items can lie anywhere in it.
    // A queue that has never been filled may have no array.
    if (q->_array)
        std::memset(static_cast<void*>(Elements<E>(q->_array)), 0, static_cast<size_t>(Length(q->_array)) * sizeof(E));
    q->_head = q->_tail = q->_size = 0;
    ++q->_version;
}

// The enumerators' _index sentinels, as their declarations describe.
inline constexpr int32_t kStackNotStarted = -2;
// One step below index 0, where the downward walk arrives by itself after the bottom item.
inline constexpr int32_t kStackEnded = -1;
// One below the first position, so the first increment gives 0. The two values are the other way
// round from the stack's.
inline constexpr int32_t kQueueNotStarted = -1;
inline constexpr int32_t kQueueEnded = -2;

// Of the enumerator class over the collection's own argument, so it implements the IEnumerator<T> asked for.
template <typename En, typename C>
En* NewEnumerator(C* collection, int32_t typeDefinition, int32_t notStarted)
{
    auto* enumerator = NewSibling<En>(collection, typeDefinition);
    enumerator->_index = notStarted;
    // The version at creation. Any later change to the collection makes it differ, and
    // CheckVersion then raises.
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
    // Without this test, another call after the end would step on from the sentinel to -2, which
    // means not started, and the walk would begin again.
    if (enumerator->_index == kStackEnded)
        return false;
    // With 3 items the index goes 2, 1, 0 and then -1. An empty stack goes straight from not
    // started to -1, so the first call returns false.
    enumerator->_index = enumerator->_index == kStackNotStarted ? s->_size - 1 : enumerator->_index - 1;
    if (enumerator->_index >= 0)
    {
        enumerator->_current = Elements<E>(s->_array)[enumerator->_index];
        return true;
    }
    enumerator->_index = kStackEnded;
    // Drops the last item, so a finished enumerator doesn't keep it reachable.
    enumerator->_current = E{};
    return false;
}

// Front to back: _index counts from the head.
template <typename E, typename En>
bool QueueMoveNext(En* enumerator)
{
    auto* q = enumerator->_queue;
    CheckVersion(enumerator, q);
    // Keeps the ended state: an increment from -2 would give -1 and start the walk again on the
    // next call.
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
    // The sentinels are passed in because the stack and the queue use the same two numbers with
    // opposite meanings. The version isn't checked here, so the last item can still be read after
    // a change.
    if (enumerator->_index == notStarted)
        RaiseInvalidOperation(kNotStarted);
    if (enumerator->_index == ended)
        RaiseInvalidOperation(kEnded);
    return enumerator->_current;
}

// The enumerators' walks: which collection field each reads, its sentinels and its step.
struct StackWalk
{
    static constexpr int32_t kNotStarted = kStackNotStarted;
    static constexpr int32_t kEnded = kStackEnded;
    static constexpr int32_t kTypeDefinition = zentu::gen::kTypeDef_System_Collections_Generic_Stack_1_Enumerator;
    template <typename En>
    static auto* Collection(En* enumerator)
    {
        return enumerator->_stack;
    }
    template <typename En, typename C>
    static void Attach(En* enumerator, C* collection)
    {
        enumerator->_stack = collection;
    }
    template <typename E, typename En>
    static bool MoveNext(En* enumerator)
    {
        return StackMoveNext<E>(enumerator);
    }
};
struct QueueWalk
{
    static constexpr int32_t kNotStarted = kQueueNotStarted;
    static constexpr int32_t kEnded = kQueueEnded;
    static constexpr int32_t kTypeDefinition = zentu::gen::kTypeDef_System_Collections_Generic_Queue_1_Enumerator;
    template <typename En>
    static auto* Collection(En* enumerator)
    {
        return enumerator->_queue;
    }
    template <typename En, typename C>
    static void Attach(En* enumerator, C* collection)
    {
        enumerator->_queue = collection;
    }
    template <typename E, typename En>
    static bool MoveNext(En* enumerator)
    {
        return QueueMoveNext<E>(enumerator);
    }
};

// GetEnumerator of Stack<T> or Queue<T>: of the enumerator class over the collection's own argument.
template <typename Walk, typename Self>
auto* GetEnumerator(Self* self)
{
    using Enumerator = typename zentu::gen::NestedType<Self, Walk::kTypeDefinition>::type;
    auto* enumerator = NewEnumerator<Enumerator>(self, Walk::kTypeDefinition, Walk::kNotStarted);
    // NewEnumerator sets the index and the version but not the collection, so this must happen
    // before the enumerator is handed out. MoveNext and Reset read the field at once.
    Walk::Attach(enumerator, self);
    return enumerator;
}

// The bodies of every closed Stack<T>.Enumerator and Queue<T>.Enumerator, over their walk.
template <typename Self, typename E, typename Walk>
struct WalkBodies
{
    using Method = const zentu::vm::ZentuMethod*;

    static bool MoveNext(Self* self, Method) { return Walk::template MoveNext<E>(self); }
    static void Reset(Self* self, Method)
    {
        // Resetting doesn't take a new version, so an enumerator made before a change can't be
        // revived this way.
        CheckVersion(self, Walk::Collection(self));
        self->_index = Walk::kNotStarted;
        self->_current = E{};
    }
    static void Dispose(Self* self, Method)
    {
        // Puts the enumerator in the ended state, so MoveNext returns false and Current raises,
        // unless Reset starts it again.
        self->_index = Walk::kEnded;
        self->_current = E{};
    }
    static E get_Current(Self* self, Method) { return Current<E>(self, Walk::kNotStarted, Walk::kEnded); }
    static zentu::vm::ManagedObject* System_Collections_IEnumerator_get_Current(Self* self, Method)
    {
        E value = Current<E>(self, Walk::kNotStarted, Walk::kEnded);
        // E is only the C++ type, so the class to box as is taken from the collection's own type
        // argument.
        return BoxAs(ArgumentClass(Walk::Collection(self)), value);
    }
};
template <typename Self, typename E>
struct StackEnumeratorBodies : WalkBodies<Self, E, StackWalk>
{
};
template <typename Self, typename E>
struct QueueEnumeratorBodies : WalkBodies<Self, E, QueueWalk>
{
};

// The bodies of every closed Stack<T> and Queue<T>: zentu-gen writes each instance's methods as thunks over
// these (Collections.decl names them with bodies(...)). Self is the instance's struct, E the element's C++
// type as the prototypes give it (a reference is zentu::vm::ManagedObject*).
template <typename Self, typename E>
struct StackBodies
{
    using Method = const zentu::vm::ZentuMethod*;

    // Allocates nothing; the first Push makes the array.
    static void ctor(Self*, Method) {}
    static int32_t get_Count(Self* self, Method) { return self->_size; }
    static void Push_T(Self* self, E item, Method) { stackqueue::Push<E>(self, item); }
    // The namespace is spelled out because inside this struct the plain name would mean the member
    // itself.
    static E Pop(Self* self, Method) { return stackqueue::Pop<E>(self, true); }
    static E Peek(Self* self, Method) { return stackqueue::Pop<E>(self, false); }
    static bool Contains_T(Self* self, E item, Method) { return StackContains<E>(self, item); }
    static void Clear(Self* self, Method) { StackClear<E>(self); }
    static auto* GetEnumerator(Self* self, Method) { return stackqueue::GetEnumerator<StackWalk>(self); }
};
template <typename Self, typename E>
struct QueueBodies
{
    using Method = const zentu::vm::ZentuMethod*;

    static void ctor(Self*, Method) {}
    static int32_t get_Count(Self* self, Method) { return self->_size; }
    static void Enqueue_T(Self* self, E item, Method) { stackqueue::Enqueue<E>(self, item); }
    static E Dequeue(Self* self, Method) { return stackqueue::Dequeue<E>(self, true); }
    // Peek goes through Dequeue's code, so on an empty queue it raises the same "Queue empty."
    // error.
    static E Peek(Self* self, Method) { return stackqueue::Dequeue<E>(self, false); }
    static bool Contains_T(Self* self, E item, Method) { return QueueContains<E>(self, item); }
    static void Clear(Self* self, Method) { QueueClear<E>(self); }
    static auto* GetEnumerator(Self* self, Method) { return stackqueue::GetEnumerator<QueueWalk>(self); }
};
} // namespace corlib::stackqueue
