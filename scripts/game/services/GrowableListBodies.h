// Game.GrowableList<T> and its enumerator: the class templates zentu-gen writes every closed instance's
// bodies over. Self is the instance's struct, E the element's C++ type (a reference is ManagedObject*).
#pragma once

#include <algorithm>
#include <cstring>

#include "Game.Types.gen.h"
#include "scripts/corlib/CollectionSupport.h"
#include "scripts/corlib/ObjectEquality.h"

namespace game::growable
{
using namespace corlib::collections;

// Keeps a list as a managed array plus elementCount: the free templates do the array work, and the
// static bodies bind them to one instance's struct. A list starts without an array; Add and Insert
// grow it on demand, and trimming an empty list takes it back to null. Slots below elementCount
// are the contents, while the array itself may be longer. An enumerator holds its list and reads
// count and array afresh on each MoveNext, so it sees changes made during a walk.
inline constexpr int32_t kMinimumCapacity = 32;

[[noreturn]] inline void RaiseIndexOutOfRange()
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
        nullptr, "System", "IndexOutOfRangeException", "Index was outside the bounds of the array."));
}

// The bound is the array's length, not elementCount, so a slot past the count but inside the array
// can be read and written. A list without an array stops at NotNull before the index is looked at.
template <typename E, typename L>
E& Slot(L* list, int32_t index)
{
    zentu::vm::ManagedArray* array = zentu::gen::NotNull(list->elements);
    if (index < 0 || index >= Length(array))
        RaiseIndexOutOfRange();
    return Elements<E>(array)[index];
}

// The whole old array, slots past the count included, moves to the start of one twice as long (32 at least).
template <typename E, typename L>
void Grow(L* list)
{
    zentu::vm::ManagedArray* old = list->elements;
    // A null or short array gives 32, a full array of 32 gives 64, and one trimmed to 20 gives 40.
    const int32_t capacity = old == nullptr ? kMinimumCapacity : std::max(2 * Length(old), kMinimumCapacity);
    // The list goes along because E is ManagedObject* for every reference type and cannot name the
    // element class by itself.
    zentu::vm::ManagedArray* grown = NewArgumentArray(list, capacity);
    if (old != nullptr && list->elementCount >= 1)
        std::memcpy(static_cast<void*>(Elements<E>(grown)), Elements<E>(old),
                    static_cast<size_t>(Length(old)) * sizeof(E));
    list->elements = grown;
}

template <typename E, typename L>
void TrimToCount(L* list)
{
    // An empty list gives up its array altogether, so ToArray on it returns null, not an array of
    // length zero.
    if (list->elementCount <= 0)
    {
        list->elements = nullptr;
        return;
    }
    if (list->elementCount >= Length(list->elements))
        return;
    zentu::vm::ManagedArray* trimmed = NewArgumentArray(list, list->elementCount);
    std::memcpy(static_cast<void*>(Elements<E>(trimmed)), Elements<E>(list->elements),
                static_cast<size_t>(list->elementCount) * sizeof(E));
    list->elements = trimmed;
}

template <typename E, typename L>
void Add(L* list, E item)
{
    // The null test comes first because Length needs an array. Equality means every slot is taken,
    // so the write below would land past the end without Grow.
    if (list->elements == nullptr || list->elementCount == Length(list->elements))
        Grow<E>(list);
    Elements<E>(list->elements)[list->elementCount++] = item;
}

// The four removal steps at `index`: the slot cleared, the rest moved down, the vacated last slot cleared.
template <typename E, typename L>
void RemoveSlot(L* list, int32_t index)
{
    E* items = Elements<E>(list->elements);
    // The count drops first, so it is both the loop's bound and the index of the vacated slot.
    // Removing index 1 from a, b, c, d makes the count 3, copies c and d down, and clears slot 3.
    --list->elementCount;
    items[index] = E{};
    for (int32_t i = index; i < list->elementCount; ++i)
        items[i] = items[i + 1];
    items[list->elementCount] = E{};
}

template <typename Self, typename E>
struct GrowableListBodies
{
    using Method = const zentu::vm::ZentuMethod*;
    using Enumerator = typename zentu::gen::NestedType<Self, zentu::gen::kTypeDef_Game_GrowableList_1_Enumerator>::type;

    static void ctor(Self*, Method) {}
    static Enumerator* GetEnumerator(Self* self, Method)
    {
        auto* walk = NewSibling<Enumerator>(self, zentu::gen::kTypeDef_Game_GrowableList_1_Enumerator);
        walk->list = self;
        walk->position = 0;
        walk->state = 0;
        return walk;
    }
    static E get_Item_Int32(Self* self, int32_t index, Method) { return Slot<E>(self, index); }
    static void set_Item_Int32_T(Self* self, int32_t index, E value, Method) { Slot<E>(self, index) = value; }
    static void Grow(Self* self, Method) { growable::Grow<E>(self); }
    static void TrimToCount(Self* self, Method) { growable::TrimToCount<E>(self); }
    // Only the count changes: the array stays for reuse with its old contents, and references in
    // it stay reachable until overwritten. ClearAndFree lets go of the array as well.
    static void Clear(Self* self, Method) { self->elementCount = 0; }
    static void ClearAndFree(Self* self, Method)
    {
        self->elementCount = 0;
        self->elements = nullptr;
    }
    static void Add_T(Self* self, E item, Method) { growable::Add<E>(self, item); }
    // A negative index is refused before anything changes.
    static void Insert_Int32_T(Self* self, int32_t index, E item, Method)
    {
        if (index < 0)
            RaiseIndexOutOfRange();
        // An index at or past the end appends and leaves no gap: inserting at 10 in a list of
        // three puts the item at index 3.
        if (index >= self->elementCount)
        {
            growable::Add<E>(self, item);
            return;
        }
        if (self->elements == nullptr || self->elementCount == Length(self->elements))
            growable::Grow<E>(self);
        E* items = Elements<E>(self->elements);
        // Copying runs from the end downwards, so each element is moved before its slot is
        // overwritten; the other direction would repeat one element over the rest.
        for (int32_t i = self->elementCount; i > index; --i)
            items[i] = items[i - 1];
        items[index] = item;
        ++self->elementCount;
    }
    // The element's own equality; a null element matches only a null probe.
    static bool Contains_T(Self* self, E item, Method)
    {
        if (self->elements == nullptr || self->elementCount < 1)
            return false;
        zentu::vm::ManagedClass* valueClass = StructClass<E>(self);
        for (int32_t i = 0; i < self->elementCount; ++i)
            if (corlib::ManagedEquals(Elements<E>(self->elements)[i], item, valueClass))
                return true;
        return false;
    }
    // Removes the first match only and returns at once, so the shifted slots are not scanned
    // again; later duplicates stay.
    static bool Remove_T(Self* self, E item, Method)
    {
        if (self->elements == nullptr)
            return false;
        zentu::vm::ManagedClass* valueClass = StructClass<E>(self);
        for (int32_t i = 0; i < self->elementCount; ++i)
            if (corlib::ManagedEquals(Elements<E>(self->elements)[i], item, valueClass))
            {
                RemoveSlot<E>(self, i);
                return true;
            }
        return false;
    }
    static void RemoveAt_Int32(Self* self, int32_t index, Method)
    {
        if (index < 0 && self->elements != nullptr && self->elementCount > 0)
            RaiseIndexOutOfRange();
        // An index at or past the count leaves the list as it is.
        if (self->elements != nullptr && index < self->elementCount)
            RemoveSlot<E>(self, index);
    }
    static E Pop(Self* self, Method)
    {
        // An empty list answers with the default value, so for a reference type null can also mean
        // that nothing was there.
        if (self->elements == nullptr || self->elementCount == 0)
            return E{};
        E* items = Elements<E>(self->elements);
        --self->elementCount;
        E taken = items[self->elementCount];
        // Clearing the slot keeps the array from holding on to an object the list no longer
        // contains.
        items[self->elementCount] = E{};
        return taken;
    }
    // The caller receives the list's own array, not a copy, so writes through either show in both
    // until the list takes another array. The trimmed array is full, so the next Add grows it.
    static zentu::vm::ManagedArray* ToArray(Self* self, Method)
    {
        growable::TrimToCount<E>(self);
        return self->elements;
    }
    // Bubble passes until one swaps nothing; each pass starts just before the previous pass's first swap.
    template <typename Comparison>
    static void Sort_Game_GrowableList_1_ElementComparison_T(Self* self, Comparison* comparison, Method)
    {
        // With fewer than two elements the loop body never runs, so neither the array nor the
        // comparison is touched.
        const int32_t last = self->elementCount - 1;
        int32_t start = 0;
        bool changed = true;
        while (changed)
        {
            changed = false;
            for (int32_t i = start; i < last; ++i)
            {
                E* items = Elements<E>(zentu::gen::NotNull(self->elements));
                // Only a positive result swaps, so equal neighbours keep their order. Until a
                // pass's first swap, start follows one behind the last pair in order: for 1, 2, 3,
                // 5, 4 the swap comes at index 3 with start at 1, and the next pass begins there.
                if (Call_Game_GrowableList_1_ElementComparison_Invoke_T_T(comparison, items[i], items[i + 1]) > 0)
                {
                    std::swap(items[i], items[i + 1]);
                    changed = true;
                }
                else if (!changed)
                    start = i == 0 ? 0 : i - 1;
            }
        }
    }
};

template <typename Self, typename E>
struct EnumeratorBodies
{
    using Method = const zentu::vm::ZentuMethod*;

    // State 0 is not started, 1 is walking and -1 is finished. The first call sets position 0 and
    // later ones step on; once finished, each further call returns false.
    static bool MoveNext(Self* self, Method)
    {
        if (self->state == 0)
        {
            if (zentu::gen::NotNull(self->list)->elements == nullptr)
            {
                self->state = -1;
                return false;
            }
            self->position = 0;
            self->state = 1;
        }
        else if (self->state == 1)
            ++self->position;
        else
            return false;
        // The array's length is tested besides the count because the list may have changed since
        // the last step.
        if (self->position < self->list->elementCount && self->list->elements != nullptr &&
            self->position < Length(self->list->elements))
        {
            self->current = Elements<E>(self->list->elements)[self->position];
            return true;
        }
        self->state = -1;
        return false;
    }
    [[noreturn]] static void Reset(Self*, Method)
    {
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "NotSupportedException", "Specified method is not supported."));
    }
    // Sets the finished state, so a later MoveNext returns false; current keeps its last value.
    static void Dispose(Self* self, Method) { self->state = -1; }
    static E get_Current(Self* self, Method) { return self->current; }
    static zentu::vm::ManagedObject* System_Collections_IEnumerator_get_Current(Self* self, Method)
    {
        return BoxAs(ArgumentClass(self), self->current);
    }
};

} // namespace game::growable
