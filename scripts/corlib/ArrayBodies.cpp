// System.Array: dimensions and bounds, Copy, Clear, Reverse, IndexOf, Resize, Sort and Clone, on the
// runtime's array layout (elements from byte 32, each of the array class's element size; bounds records
// only for multi-dimensional and bounded arrays).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "mscorlib.System.gen.h"
#include "scripts/corlib/Raising.h"
#include "libzentu/icalls/mscorlib/System/Array.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Invoke.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Object.h"
#include "scripts/corlib/ObjectEquality.h"
#include "scripts/corlib/ObjectOrdering.h"
#include "scripts/corlib/ValueKind.h"

using corlib::ValueKind;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedClass;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace icall = zentu::icalls::mscorlib::System;

using corlib::Raise;
using corlib::RaiseArgument;
using corlib::RaiseArgumentNull;
using corlib::RaiseOutOfRange;

namespace
{

// Implements the managed System.Array members directly on element memory. The members at the end
// take the managed calls and hand over to helpers that reach elements through At, by offsets
// counted from zero, so a managed index has the array's lower bound taken off first. Copy picks
// one CopyPlan from the two element classes and then runs it over the range. Sorting uses
// std::sort for primitive values in their default order, and an index-driven heap sort where a
// comparison may run managed code. Rank, length, lower bound and Clone go to the internal calls.
constexpr const char* kNeedNonNegative = "Non-negative number required.";
constexpr const char* kOneDimensionOnly = "Only single dimensional arrays are supported for the requested action.";
constexpr const char* kCompareFailed = "Failed to compare two elements in the array.";

// ---- errors ----

[[noreturn]] void RaiseIndexOutOfRange() { Raise(zentu::vm::ZentuExceptionNewIndexOutOfRange()); }
[[noreturn]] void RaiseRank(const char* message)
{
    Raise(zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System", "RankException", message));
}

[[noreturn]] void RaiseTypeMismatch()
{
    Raise(zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System", "ArrayTypeMismatchException",
                                                   "Source array type cannot be assigned to destination array type."));
}

[[noreturn]] void RaiseCastDown()
{
    Raise(zentu::vm::ZentuExceptionNewInvalidCast(
        "At least one element in the source array could not be cast down to the destination array type."));
}

// A comparison that failed, as the sort reports it: InvalidOperationException around the cause.
[[noreturn]] void RaiseCompareFailed(ManagedObject* inner)
{
    ManagedObject* exception = zentu::vm::ZentuExceptionNewInvalidOperation(kCompareFailed);
    reinterpret_cast<zentu::vm::ZentuException*>(exception)->innerException =
        reinterpret_cast<zentu::vm::ZentuException*>(inner);
    Raise(exception);
}

// ---- layout ----

ManagedArray* AsArray(System_Array_t* array) { return reinterpret_cast<ManagedArray*>(array); }
ManagedClass* ElementClassOf(const ManagedArray* array) { return array->object.klass->elementClass; }
size_t ElementSizeOf(const ManagedArray* array) { return array->object.klass->elementSize; }
// A class that records rank 0 is counted as rank 1, so the one-dimensional members need only
// compare with 1.
uint32_t RankOf(const ManagedArray* array) { return array->object.klass->rank ? array->object.klass->rank : 1u; }
// Widened to 64 bits so that the range checks can add offsets and lengths without overflow.
int64_t TotalOf(const ManagedArray* array) { return static_cast<uint32_t>(array->length); }
// Only the first dimension's bound matters here, because Copy, Clear and Reverse treat an array as
// one run of elements. Without bounds records the run starts at 0.
int32_t LowerBoundOf(const ManagedArray* array) { return array->bounds ? array->bounds[0].lowerBound : 0; }
// Takes a zero-based offset, not a managed index, and checks no range; callers must have done so.
// With 8-byte elements, offset 3 lies at byte 32 + 3 * 8 = 56 of the array object.
uint8_t* At(ManagedArray* array, int64_t index)
{
    return reinterpret_cast<uint8_t*>(array) + sizeof(ManagedArray) + static_cast<size_t>(index) * ElementSizeOf(array);
}
bool IsValueClass(ManagedClass* klass) { return zentu::vm::ZentuClassIsValueType(klass); }
ManagedObject* LoadReference(const uint8_t* address) { return corlib::LoadValue<ManagedObject*>(address); }

// Swaps two elements a word at a time where the size allows, so a reference is never split between
// the two slots (the collector must see every reference whole).
void SwapElements(uint8_t* a, uint8_t* b, size_t size)
{
    if (a == b)
        return;
    size_t i = 0;
    // An aligned 8-byte reference makes the size of its element a multiple of 8, so the byte loop
    // below is left with elements such as Int32 or Char, which hold none.
    if (size % sizeof(uint64_t) == 0)
    {
        for (; i < size; i += sizeof(uint64_t))
        {
            // Both words are loaded before either is stored, and memcpy keeps the access within
            // the aliasing rules whatever the element type is.
            uint64_t x, y;
            std::memcpy(&x, a + i, sizeof x);
            std::memcpy(&y, b + i, sizeof y);
            std::memcpy(a + i, &y, sizeof y);
            std::memcpy(b + i, &x, sizeof x);
        }
        return;
    }
    for (; i < size; ++i)
        std::swap(a[i], b[i]);
}

// ---- widening ----

constexpr uint32_t Bit(ValueKind p) { return 1u << static_cast<uint32_t>(p); }

// The widening conversions Copy performs between primitive arrays (each kind also to itself).
bool Widens(ValueKind from, ValueKind to)
{
    using enum ValueKind;
    if (from == to)
        return true;
    const uint32_t floats = Bit(R4) | Bit(R8);
    // Kinds that reach the default, R8 among them, keep this at 0 and so convert only to
    // themselves.
    uint32_t allowed = 0;
    switch (from)
    {
    case Char:
        // Char goes to U2 but not to I2, which cannot hold codes above 32767.
        allowed = Bit(U2) | Bit(U4) | Bit(I4) | Bit(U8) | Bit(I8) | floats;
        break;
    case I1:
        // No signed kind widens to an unsigned one or to Char, since -1 has no counterpart there.
        allowed = Bit(I2) | Bit(I4) | Bit(I8) | floats;
        break;
    case U1:
        allowed = Bit(Char) | Bit(U2) | Bit(I2) | Bit(U4) | Bit(I4) | Bit(U8) | Bit(I8) | floats;
        break;
    case I2:
        allowed = Bit(I4) | Bit(I8) | floats;
        break;
    case U2:
        allowed = Bit(Char) | Bit(U4) | Bit(I4) | Bit(U8) | Bit(I8) | floats;
        break;
    case I4:
        allowed = Bit(I8) | floats;
        break;
    case U4:
        allowed = Bit(U8) | Bit(I8) | floats;
        break;
    case I8:
        allowed = floats;
        break;
    case U8:
        allowed = floats;
        break;
    case R4:
        allowed = Bit(R8);
        break;
    default:
        break;
    }
    return (allowed & Bit(to)) != 0;
}

// Converts straight from the source type, so an integer reaches Single in one rounding.
void Widen(ValueKind from, const uint8_t* in, ValueKind to, uint8_t* out, size_t size)
{
    // The size argument is used only on this path; a real conversion writes the size of its target
    // type.
    if (from == to)
    {
        std::memcpy(out, in, size);
        return;
    }
    // source and target serve only for their types: the nested visits select one static_cast for
    // the pair of kinds. A U1 of 200 bound for R8 is loaded as one byte and stored as 200.0.
    // Narrowing pairs are not refused here, so Widens must have agreed beforehand.
    corlib::VisitValueKind(from,
                           [&](auto* source)
                           {
                               const auto value = corlib::LoadValue<std::remove_pointer_t<decltype(source)>>(in);
                               corlib::VisitValueKind(to,
                                                      [&](auto* target)
                                                      {
                                                          const auto converted =
                                                              static_cast<std::remove_pointer_t<decltype(target)>>(
                                                                  value);
                                                          std::memcpy(out, &converted, sizeof converted);
                                                      });
                           });
}

// ---- Copy ----

enum class CopyPlan
{
    // The bytes are right as they stand and go over in one memmove.
    Raw,
    // Both sides hold references, but whether an element fits is known only from its own class.
    CheckedReferences,
    Box,
    // References into value slots, each box checked and unwrapped by UnboxInto.
    Unbox,
    Widen
};

// How elements of one element class go into an array of another; raises ArrayTypeMismatchException
// when no element could.
CopyPlan PlanCopy(ManagedClass* from, ManagedClass* to)
{
    // Settles struct arrays of one class early; further down, two value classes can match only as
    // primitives.
    if (from == to)
        return CopyPlan::Raw;
    const bool fromValue = IsValueClass(from);
    const bool toValue = IsValueClass(to);
    if (!fromValue && !toValue)
    {
        // From derived to base each element is known to fit, so string[] into object[] needs no
        // test per element.
        if (zentu::vm::ZentuClassIsAssignableFrom(to, from))
            return CopyPlan::Raw;
        // From base to derived, or with an interface on either side, some elements may fit and
        // others not: an object[] may well hold nothing but strings. The decision is put off to
        // the copy loop.
        if (zentu::vm::ZentuClassIsAssignableFrom(from, to) || zentu::vm::ZentuClassIsInterface(from) ||
            zentu::vm::ZentuClassIsInterface(to))
            return CopyPlan::CheckedReferences;
        RaiseTypeMismatch();
    }
    if (fromValue && !toValue)
    {
        // This is the case of int[] into object[], or of a struct array into an array of an
        // interface the struct implements.
        if (zentu::vm::ZentuClassIsAssignableFrom(to, from))
            return CopyPlan::Box;
        RaiseTypeMismatch();
    }
    if (!fromValue)
    {
        // The test is turned round: object[] into int[] makes sense only because an object slot
        // can hold a boxed int. What each box really holds is looked at in UnboxInto.
        if (zentu::vm::ZentuClassIsAssignableFrom(from, to))
            return CopyPlan::Unbox;
        RaiseTypeMismatch();
    }
    const ValueKind a = corlib::ValueKindOf(from);
    const ValueKind b = corlib::ValueKindOf(to);
    // Past this point the two value classes differ, so a struct on either side has no conversion.
    if (a == ValueKind::None || b == ValueKind::None)
        RaiseTypeMismatch();
    // Two classes that share a ValueKind hold their values in the same form, so the bytes need no
    // conversion.
    if (a == b)
        return CopyPlan::Raw;
    if (Widens(a, b))
        return CopyPlan::Widen;
    RaiseTypeMismatch();
}

// One boxed element into a value slot: the exact class, a primitive that widens, or null into a nullable.
void UnboxInto(ManagedObject* object, ManagedClass* to, uint8_t* out, size_t size)
{
    // Comes before the exact-class test, because boxing a nullable yields a box of the underlying
    // type: an object whose class is the nullable itself does not occur. Null passes through to
    // ZentuUnboxNullable.
    if (zentu::vm::ZentuClassIsNullable(to))
    {
        ManagedClass* underlying = zentu::vm::ZentuClassGetNullableArgument(to);
        if (object && object->klass != underlying)
            RaiseCastDown();
        zentu::vm::ZentuUnboxNullable(object, to, out);
        return;
    }
    // Past the nullable case the slot has no way to express null.
    if (!object)
        RaiseCastDown();
    if (object->klass == to)
    {
        std::memcpy(out, zentu::vm::ZentuUnbox(object), size);
        return;
    }
    const ValueKind a = corlib::ValueKindOf(object->klass);
    const ValueKind b = corlib::ValueKindOf(to);
    // A boxed U1 may enter an I4 slot, as Widens allows; a boxed I8 may not, and neither may a
    // struct of another class.
    if (a == ValueKind::None || b == ValueKind::None || !Widens(a, b))
        RaiseCastDown();
    Widen(a, static_cast<const uint8_t*>(zentu::vm::ZentuUnbox(object)), b, out, size);
}

// Both Copy overloads end here. Nulls, ranks, element classes, length, lower bounds and ends are
// checked in that order before the first element is written, so a refused argument leaves the
// destination as it was.
void CopyRange(ManagedArray* source, int32_t sourceIndex, ManagedArray* destination, int32_t destinationIndex,
               int32_t length)
{
    if (!source)
        RaiseArgumentNull("sourceArray");
    if (!destination)
        RaiseArgumentNull("destinationArray");
    // Equal rank is enough and the shapes may differ: the copy runs over elements in memory order,
    // so a 2 by 3 array can fill a 3 by 2 one.
    if (RankOf(source) != RankOf(destination))
        RaiseRank("The specified arrays must have the same number of dimensions.");
    ManagedClass* from = ElementClassOf(source);
    ManagedClass* to = ElementClassOf(destination);
    // Planned before the range is looked at, so arrays of unrelated element classes raise a type
    // mismatch even for a length of 0.
    const CopyPlan plan = PlanCopy(from, to);
    if (length < 0)
        RaiseOutOfRange("length", kNeedNonNegative);
    const int32_t sourceLower = LowerBoundOf(source);
    const int32_t destinationLower = LowerBoundOf(destination);
    if (sourceIndex < sourceLower)
        RaiseOutOfRange("sourceIndex", "Number was less than the array's lower bound in the first dimension.");
    if (destinationIndex < destinationLower)
        RaiseOutOfRange("destinationIndex", "Number was less than the array's lower bound in the first dimension.");
    // With a lower bound of 5, index 7 becomes offset 2. The subtraction is done in 64 bits
    // because a large index minus a negative lower bound can exceed int32_t.
    const int64_t sourceOffset = static_cast<int64_t>(sourceIndex) - sourceLower;
    const int64_t destinationOffset = static_cast<int64_t>(destinationIndex) - destinationLower;
    if (sourceOffset + length > TotalOf(source))
        RaiseArgument("sourceArray",
                      "Source array was not long enough. Check srcIndex and length, and the array's lower bounds.");
    if (destinationOffset + length > TotalOf(destination))
        RaiseArgument(
            "destinationArray",
            "Destination array was not long enough. Check destIndex and length, and the array's lower bounds.");
    // Placed after the checks, so an empty copy still reports bad indexes. A start just past the
    // last element is accepted with a length of 0.
    if (length == 0)
        return;

    const size_t fromSize = ElementSizeOf(source);
    const size_t toSize = ElementSizeOf(destination);
    switch (plan)
    {
    // This plan implies equal element sizes, so fromSize gives the byte count for both arrays.
    case CopyPlan::Raw:
        // Overlapping ranges of one array copy as if through a temporary.
        std::memmove(At(destination, destinationOffset), At(source, sourceOffset),
                     static_cast<size_t>(length) * fromSize);
        return;
    case CopyPlan::CheckedReferences:
        // Elements before one that does not fit stay copied.
        for (int32_t i = 0; i < length; ++i)
        {
            ManagedObject* element = LoadReference(At(source, sourceOffset + i));
            // Null fits any reference array and is copied without a class test.
            if (element && !zentu::vm::ZentuClassIsAssignableFrom(to, element->klass))
                RaiseCastDown();
            std::memcpy(At(destination, destinationOffset + i), &element, sizeof element);
        }
        return;
    case CopyPlan::Box:
        for (int32_t i = 0; i < length; ++i)
        {
            // Each element gets a box of its own, so later writes to the source array do not show
            // in the destination.
            ManagedObject* boxed = zentu::vm::ZentuBox(from, At(source, sourceOffset + i));
            std::memcpy(At(destination, destinationOffset + i), &boxed, sizeof boxed);
        }
        return;
    case CopyPlan::Unbox:
        for (int32_t i = 0; i < length; ++i)
            UnboxInto(LoadReference(At(source, sourceOffset + i)), to, At(destination, destinationOffset + i), toSize);
        return;
    case CopyPlan::Widen:
    {
        // PlanCopy has ruled out ValueKind::None for both classes, and the kinds hold for the
        // whole array, so they are fetched once outside the loop.
        const ValueKind a = corlib::ValueKindOf(from);
        const ValueKind b = corlib::ValueKindOf(to);
        for (int32_t i = 0; i < length; ++i)
            Widen(a, At(source, sourceOffset + i), b, At(destination, destinationOffset + i), toSize);
        return;
    }
    }
}

// ---- sorting ----

// Runs a sort whose comparisons call managed code: what they throw comes back as InvalidOperationException.
template <typename F>
void Comparing(F sort)
{
    try
    {
        // Sorting is done by swaps in place, so a comparison that throws leaves the array partly
        // ordered but still holding the same elements.
        sort();
    }
    catch (const zentu::vm::ZentuExceptionWrapper& failure)
    {
        RaiseCompareFailed(failure.ex);
    }
}

// Reals order NaN first, then by value; the order is total, so std::sort may run it.
template <typename T>
void SortValues(ManagedArray* array)
{
    T* values = reinterpret_cast<T*>(At(array, 0));
    T* end = values + TotalOf(array);
    // Bools are sorted through their bytes, any nonzero byte counting as true, because reading a
    // byte other than 0 or 1 as a C++ bool is undefined. The comparison puts zeros first.
    if constexpr (std::is_same_v<T, bool>)
        std::sort(reinterpret_cast<uint8_t*>(values), reinterpret_cast<uint8_t*>(end),
                  [](uint8_t a, uint8_t b) { return !a && b; });
    else
        std::sort(values, end, [](T a, T b) { return corlib::ValueOrder(a, b) < 0; });
}

// Chooses among three ways by element class: std::sort for primitive kinds, CompareObjects for
// references and CompareToAt for structs.
void SortByDefaultOrder(ManagedArray* array)
{
    const int64_t n = TotalOf(array);
    // Returns before any comparison, so a single element that cannot be compared with anything
    // raises no error.
    if (n < 2)
        return;
    ManagedClass* element = ElementClassOf(array);
    // A true result means that a typed SortValues has run and the array is done; other element
    // classes go on below.
    if (corlib::VisitValueKind(corlib::ValueKindOf(element),
                               [&](auto* type) { SortValues<std::remove_pointer_t<decltype(type)>>(array); }))
        return;
    const size_t size = ElementSizeOf(array);
    // The heap sort deals only in offsets; this and the comparison callbacks turn them into
    // addresses anew on each call, since the elements move.
    auto swap = [&](int64_t i, int64_t j) { SwapElements(At(array, i), At(array, j), size); };
    // From here on a comparison may run managed code, whose answers need not agree with each
    // other. std::sort has undefined behaviour without a consistent order, which is why it is kept
    // to the primitive kinds above.
    if (!IsValueClass(element))
    {
        Comparing(
            [&]
            {
                corlib::HeapSort(
                    n,
                    [&](int64_t i, int64_t j)
                    { return corlib::CompareObjects(LoadReference(At(array, i)), LoadReference(At(array, j))); },
                    swap);
            });
        return;
    }
    // A struct: its CompareTo runs on the element in place, against the other element boxed.
    Comparing(
        [&]
        {
            corlib::HeapSort(
                n,
                [&](int64_t i, int64_t j)
                { return corlib::CompareToAt(element, At(array, i), zentu::vm::ZentuBox(element, At(array, j))); },
                swap);
        });
}

// Takes a managed index and compares length with what remains after it. With 10 elements, lower
// bound 1 and index 4, 10 - 3 = 7 remain, so a length of 7 passes and 8 is refused. An index past
// the end makes the remainder negative, which even a length of 0 does not meet.
void CheckIndexLength(ManagedArray* array, int32_t index, int32_t length)
{
    const int32_t lower = LowerBoundOf(array);
    // When both arguments are wrong, index is the one reported.
    if (index < lower || length < 0)
        RaiseOutOfRange(index < lower ? "index" : "length", kNeedNonNegative);
    if (TotalOf(array) - (static_cast<int64_t>(index) - lower) < length)
        RaiseArgument(nullptr, "Offset and length were out of bounds for the array or count is greater than the number "
                               "of elements from index to the end of the source collection.");
}

// Works on offsets already checked by the caller. First 2 and count 5 swap 2 with 6 and 3 with 5,
// leaving 4 in place; a count of 0 puts j below i, so nothing moves.
void ReverseRange(ManagedArray* array, int64_t first, int64_t count)
{
    const size_t size = ElementSizeOf(array);
    for (int64_t i = first, j = first + count - 1; i < j; ++i, --j)
        SwapElements(At(array, i), At(array, j), size);
}

// The result index counts from the array's lower bound; lower bound - 1 when nothing matches.
int32_t IndexOfValue(ManagedArray* array, ManagedObject* value)
{
    ManagedClass* element = ElementClassOf(array);
    const int32_t lower = LowerBoundOf(array);
    const int64_t n = TotalOf(array);
    for (int64_t i = 0; i < n; ++i)
        if (corlib::ManagedEqualsAt(element, ElementSizeOf(array), At(array, i), value))
            return static_cast<int32_t>(lower + i);
    // For an ordinary array this is -1. With a lower bound of 1 it is 0, which is not an index of
    // that array, whereas -1 could be a valid one where the lower bound is negative.
    return lower - 1;
}

// The one-dimensional array class of the generic argument the method record was made for; else the
// array's own class, else the written-out instance's.
ManagedClass* ResizedClass(const ZentuMethod* method, ManagedArray* array, int32_t fallbackElementType)
{
    if (method && (method->bits & 2u) && method->genericMethod)
    {
        // One compiled body serves many reference types, so the fallback can name no more than
        // Object. The method record tells string[] from object[], which matters when the slot is
        // null and there is no array to take the class from.
        const zentu::vm::ZentuGenericInst* inst = method->genericMethod->context.methodInst;
        if (inst && inst->typeArgc == 1)
            if (ManagedClass* element = zentu::vm::ZentuClassFromType(inst->typeArgv[0]))
                return zentu::vm::ZentuClassGetArrayClass(element, 1);
    }
    if (array)
        return array->object.klass;
    // Reached only with a null slot and no usable method record.
    return zentu::vm::ZentuClassGetArrayClass(zentu::vm::ZentuTypeFromIndex(fallbackElementType), 1);
}

void Resize(ManagedArray** slot, int32_t newSize, const ZentuMethod* method, int32_t fallbackElementType)
{
    if (newSize < 0)
        RaiseOutOfRange("newSize", kNeedNonNegative);
    ManagedArray* old = *slot;
    // An unchanged size keeps the same array object, so other references to it stay in step. A
    // null slot does not stop here and gets a new array even for size 0.
    if (old && TotalOf(old) == newSize)
        return;
    ManagedClass* klass = ResizedClass(method, old, fallbackElementType);
    // A method record that disagrees with the array on the element size cannot be this array's T.
    if (old && klass->elementSize != old->object.klass->elementSize)
        klass = old->object.klass;
    // The slot is written last, after the copy, so if the allocation raises, the caller still has
    // the old array.
    ManagedArray* resized = zentu::vm::ZentuArrayNew(klass, newSize);
    if (old)
    {
        // Growing from 3 to 5 and shrinking from 5 to 3 both keep 3 elements.
        const int64_t kept = std::min<int64_t>(TotalOf(old), newSize);
        // The element sizes agree at this point, either by the class chosen or by the replacement
        // above, so one byte count fits both arrays.
        std::memcpy(At(resized, 0), At(old, 0), static_cast<size_t>(kept) * ElementSizeOf(old));
    }
    *slot = resized;
}

// E must match the array's element layout, because the elements are read as a plain C++ array of
// E. A T[] starts at 0, so unlike IndexOfValue no lower bound is added and a miss is -1.
template <typename E>
int32_t IndexOfGeneric(ManagedArray* array, E value)
{
    if (!array)
        RaiseArgumentNull("array");
    const E* elements = reinterpret_cast<const E*>(At(array, 0));
    const int64_t n = TotalOf(array);
    for (int64_t i = 0; i < n; ++i)
        if (corlib::ManagedEquals(elements[i], value))
            return static_cast<int32_t>(i);
    return -1;
}

template <typename E, typename Invoke>
void SortWith(ManagedArray* array, void* comparison, Invoke invoke)
{
    if (!array)
        RaiseArgumentNull("array");
    // Tested whatever the length, so a null comparison is refused even for an empty array that
    // would need no comparing.
    if (!comparison)
        RaiseArgumentNull("comparison");
    E* elements = reinterpret_cast<E*>(At(array, 0));
    Comparing(
        [&]
        {
            // A caller's comparison may contradict itself, so this too goes through HeapSort and
            // not std::sort. The elements are read afresh for each call because swaps move them.
            corlib::HeapSort(
                TotalOf(array), [&](int64_t i, int64_t j) { return invoke(elements[i], elements[j]); },
                [&](int64_t i, int64_t j) { std::swap(elements[i], elements[j]); });
        });
}

} // namespace

int32_t System_Array_get_Rank(System_Array_t* self, const ZentuMethod*)
{
    return icall::Array::GetRank(AsArray(zentu::gen::NotNull(self)));
}

int32_t System_Array_GetLength_Int32(System_Array_t* self, int32_t dimension_, const ZentuMethod*)
{
    return icall::Array::GetLength(AsArray(zentu::gen::NotNull(self)), dimension_);
}

int32_t System_Array_GetLowerBound_Int32(System_Array_t* self, int32_t dimension_, const ZentuMethod*)
{
    return icall::Array::GetLowerBound(AsArray(zentu::gen::NotNull(self)), dimension_);
}

int32_t System_Array_GetUpperBound_Int32(System_Array_t* self, int32_t dimension_, const ZentuMethod* method)
{
    // The last valid index, not the length: lower bound 1 and length 3 give 3. An empty dimension
    // gives its lower bound minus 1.
    return Call_System_Array_GetLowerBound_Int32(self, dimension_) +
           Call_System_Array_GetLength_Int32(self, dimension_) - 1;
}

// A new array of the same class, lengths and lower bounds, its elements copied (references shallowly).
ManagedObject* System_Array_Clone(System_Array_t* self, const ZentuMethod*)
{
    return reinterpret_cast<ManagedObject*>(icall::Array::Clone(AsArray(zentu::gen::NotNull(self))));
}

void System_Array_Copy_System_Array_System_Array_Int32(System_Array_t* sourceArray_, System_Array_t* destinationArray_,
                                                       int32_t length_, const ZentuMethod*)
{
    // CopyRange tests for null as well, but LowerBoundOf reads both arrays while the arguments are
    // being built, so the tests are needed here first.
    if (!sourceArray_)
        RaiseArgumentNull("sourceArray");
    if (!destinationArray_)
        RaiseArgumentNull("destinationArray");
    // Each side starts at its own lower bound, so both offsets come out as 0 even when the two
    // bounds differ.
    CopyRange(AsArray(sourceArray_), LowerBoundOf(AsArray(sourceArray_)), AsArray(destinationArray_),
              LowerBoundOf(AsArray(destinationArray_)), length_);
}

void System_Array_Copy_System_Array_Int32_System_Array_Int32_Int32(System_Array_t* sourceArray_, int32_t sourceIndex_,
                                                                   System_Array_t* destinationArray_,
                                                                   int32_t destinationIndex_, int32_t length_,
                                                                   const ZentuMethod*)
{
    CopyRange(AsArray(sourceArray_), sourceIndex_, AsArray(destinationArray_), destinationIndex_, length_);
}

// Zero bits: null references, 0, false, structs of zeros.
void System_Array_Clear_System_Array_Int32_Int32(System_Array_t* array_, int32_t index_, int32_t length_,
                                                 const ZentuMethod*)
{
    if (!array_)
        RaiseArgumentNull("array");
    ManagedArray* array = AsArray(array_);
    const int32_t lower = LowerBoundOf(array);
    // All three range errors raise the same exception here, unlike in Copy and Reverse. The sum is
    // formed in 64 bits, so index 2 with a length of INT32_MAX cannot wrap round and pass. Rank is
    // not tested: a multi-dimensional array is cleared as one run of elements.
    if (index_ < lower || length_ < 0 || static_cast<int64_t>(index_) - lower + length_ > TotalOf(array))
        RaiseIndexOutOfRange();
    std::memset(At(array, static_cast<int64_t>(index_) - lower), 0,
                static_cast<size_t>(length_) * ElementSizeOf(array));
}

void System_Array_Reverse_System_Array(System_Array_t* array_, const ZentuMethod* method)
{
    if (!array_)
        RaiseArgumentNull("array");
    // The range overload makes the rank check, so a multi-dimensional array is refused there.
    Call_System_Array_Reverse_System_Array_Int32_Int32(array_, LowerBoundOf(AsArray(array_)),
                                                       static_cast<int32_t>(TotalOf(AsArray(array_))));
}

void System_Array_Reverse_System_Array_Int32_Int32(System_Array_t* array_, int32_t index_, int32_t length_,
                                                   const ZentuMethod*)
{
    if (!array_)
        RaiseArgumentNull("array");
    ManagedArray* array = AsArray(array_);
    // Runs ahead of the rank check, so a multi-dimensional array with a bad index is reported for
    // the index.
    CheckIndexLength(array, index_, length_);
    if (RankOf(array) != 1)
        RaiseRank(kOneDimensionOnly);
    ReverseRange(array, static_cast<int64_t>(index_) - LowerBoundOf(array), length_);
}

int32_t System_Array_IndexOf_System_Array_Object(System_Array_t* array_, ManagedObject* value_, const ZentuMethod*)
{
    if (!array_)
        RaiseArgumentNull("array");
    if (RankOf(AsArray(array_)) != 1)
        RaiseRank(kOneDimensionOnly);
    return IndexOfValue(AsArray(array_), value_);
}

void System_Array_Sort_System_Array(System_Array_t* array_, const ZentuMethod*)
{
    if (!array_)
        RaiseArgumentNull("array");
    if (RankOf(AsArray(array_)) != 1)
        RaiseRank(kOneDimensionOnly);
    // Sorting works on offsets from 0, so a one-dimensional array with another lower bound is
    // sorted as well; only the rank can rule an array out.
    SortByDefaultOrder(AsArray(array_));
}

// ---- the generic members, written out for the shared reference form (Object) and Int32 ----

int32_t System_Array_IndexOf_TArray_T_Object(ManagedArray* array_, ManagedObject* value_, const ZentuMethod*)
{
    // The element type is deduced from value_: object pointers here, int32_t in the Int32 form, so
    // no element is boxed for the comparison there.
    return IndexOfGeneric(array_, value_);
}
int32_t System_Array_IndexOf_TArray_T_Int32(ManagedArray* array_, int32_t value_, const ZentuMethod*)
{
    return IndexOfGeneric(array_, value_);
}

void System_Array_Resize_TArrayRef_Int32_Object(ManagedArray** array_, int32_t newSize_, const ZentuMethod* method)
{
    Resize(array_, newSize_, method, zentu::gen::kType_System_Object);
}
void System_Array_Resize_TArrayRef_Int32_Int32(ManagedArray** array_, int32_t newSize_, const ZentuMethod* method)
{
    Resize(array_, newSize_, method, zentu::gen::kType_System_Int32);
}

void System_Array_Sort_TArray_System_Comparison_1_T_Object(ManagedArray* array_,
                                                           System_Comparison_1_Object_t* comparison_,
                                                           const ZentuMethod*)
{
    // The lambda runs only after SortWith has refused a null comparison_, so it can call it
    // without a test of its own.
    SortWith<ManagedObject*>(array_, comparison_,
                             [comparison_](ManagedObject* x, ManagedObject* y)
                             { return Call_System_Comparison_1_Object_Invoke_T_T(comparison_, x, y); });
}
void System_Array_Sort_TArray_System_Comparison_1_T_Int32(ManagedArray* array_,
                                                          System_Comparison_1_Int32_t* comparison_, const ZentuMethod*)
{
    SortWith<int32_t>(array_, comparison_,
                      [comparison_](int32_t x, int32_t y)
                      { return Call_System_Comparison_1_Int32_Invoke_T_T(comparison_, x, y); });
}
