// Game.FixedTriple<T> and its slot sequence: the class templates zentu-gen writes the closed instances'
// bodies over. Self is the instance's struct (the value's address for the container), E the slot's C++
// type (a reference: ManagedObject*).
#pragma once

#include <atomic>

#include "Game.Types.gen.h"
#include "scripts/corlib/CollectionSupport.h"

namespace game::triple
{
using namespace corlib::collections;

// Runs the accessors, search, clearing and enumeration of a value holding three slots. Indexed
// access goes through one switch, so the container's methods and the sequence that walks it share
// a single range check. Enumerating copies the container into a heap sequence, which then moves by
// its state field: -2 unclaimed, 0 claimed but not started, 1 standing on a slot, -1 finished or
// disposed. The sequence's own GetEnumerator has to claim it before MoveNext yields anything.
[[noreturn]] inline void RaiseIndexOutOfRange()
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
        nullptr, "System", "IndexOutOfRangeException", "Index was outside the bounds of the array."));
}

// Returns a reference, so the setter and both clears write through it into the triple itself.
template <typename E, typename Triple>
E& SlotOf(Triple* triple, int32_t index)
{
    switch (index)
    {
    case 0:
        return triple->slot0;
    case 1:
        return triple->slot1;
    case 2:
        return triple->slot2;
    default:
        RaiseIndexOutOfRange();
    }
}

template <typename Self, typename E>
struct FixedTripleBodies
{
    using Method = const zentu::vm::ZentuMethod*;
    using Sequence = typename zentu::gen::NestedType<Self, zentu::gen::kTypeDef_Game_FixedTriple_1_SlotSequence>::type;

    static E get_Item_Int32(Self* self, int32_t index, Method) { return SlotOf<E>(self, index); }
    static void set_Item_Int32_T(Self* self, int32_t index, E value, Method) { SlotOf<E>(self, index) = value; }
    // Compares with ==, which for references means identity, not Equals. A null value finds the
    // first empty slot: with slots a, null, b the result is 1, so Contains of null tells whether a
    // slot is free.
    static int32_t IndexOf_T(Self* self, E value, Method)
    {
        for (int32_t i = 0; i < 3; ++i)
            if (SlotOf<E>(self, i) == value)
                return i;
        return -1;
    }
    static bool Contains_T(Self* self, E value, Method method) { return IndexOf_T(self, value, method) >= 0; }
    static void Clear(Self* self, Method)
    {
        for (int32_t i = 0; i < 3; ++i)
            SlotOf<E>(self, i) = nullptr;
    }
    // Empties every matching slot, not just the first; the others keep their index.
    static void Clear_T(Self* self, E value, Method)
    {
        for (int32_t i = 0; i < 3; ++i)
            if (SlotOf<E>(self, i) == value)
                SlotOf<E>(self, i) = nullptr;
    }
    static Sequence* GetEnumerator(Self* self, Method method)
    {
        // The sequence class over the container's own arguments (the method record names the exact instance).
        auto* sequence =
            zentu::gen::Allocate<Sequence>(zentu::vm::ZentuGenericClassGetClass(zentu::vm::ZentuGenericClassGet(
                zentu::gen::kTypeDef_Game_FixedTriple_1_SlotSequence, method->klass->genericClass->context.classInst)));
        // A copy of the three slots: later writes to the container do not show in this sequence.
        sequence->source = *self;
        sequence->state = -2;
        return sequence;
    }
};

template <typename Self, typename E>
struct SlotSequenceBodies
{
    using Method = const zentu::vm::ZentuMethod*;

    static Self* GetEnumerator(Self* self, Method)
    {
        // The atomic exchange lets one caller alone claim this object; a later or concurrent one
        // gets a fresh sequence with its own position.
        std::atomic_ref<int32_t> state(self->state);
        int32_t expected = -2;
        if (state.compare_exchange_strong(expected, 0))
            return self;
        auto* fresh = NewSibling<Self>(self, zentu::gen::kTypeDef_Game_FixedTriple_1_SlotSequence);
        fresh->source = self->source;
        fresh->state = 0;
        return fresh;
    }
    static bool MoveNext(Self* self, Method)
    {
        if (self->state == 0)
            self->position = 0;
        else if (self->state == 1)
        {
            // Slots 0, 1 and 2 are yielded, empty ones included; the step to 3 ends the walk.
            if (++self->position > 2)
            {
                self->state = -1;
                return false;
            }
        }
        else
            return false;
        self->current = SlotOf<E>(&self->source, self->position);
        self->state = 1;
        return true;
    }
    static E get_Current(Self* self, Method) { return self->current; }
    static void Dispose(Self* self, Method) { self->state = -1; }
    [[noreturn]] static void Reset(Self*, Method)
    {
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "NotSupportedException", "Specified method is not supported."));
    }
};

} // namespace game::triple
