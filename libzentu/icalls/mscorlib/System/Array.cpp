// System.Array and System.Buffer natives on the runtime's array layout: elements from byte 32, each of
// the element class's slot size; a bounds record per dimension for multi-dimensional and bounded arrays.
//
// Rules kept: `Array::CopyRaw` moves memory only when one move is sound (same rank, no bounds, both ranges inside
// their arrays with negative positions or count refused, the same value class or assignable reference classes);
// anything else answers false and the caller copies element by element. `ByteBlock::Copy` refuses negative offsets
// or counts the same way. `Array::StoreElement` into a `Nullable<T>` slot takes a boxed `T` only, else
// InvalidCastException.
#include "libzentu/icalls/mscorlib/System/Array.h"

#include <cstring>
#include <string>
#include <vector>

#include "libzentu/icalls/mscorlib/Support.h"
#include "libzentu/vm/Field.h"
#include "libzentu/vm/TypeName.h"

namespace zentu::icalls::mscorlib::System
{

using vm::ManagedArray;
using vm::ManagedClass;
using vm::ManagedObject;

namespace
{

// A class rank of 0 counts as 1, so loops and checks over dimensions see at least one.
uint32_t RankOf(const ManagedArray* array) { return array->object.klass->rank ? array->object.klass->rank : 1u; }
uint32_t SlotSize(const ManagedArray* array) { return array->object.klass->elementSize; }
ManagedClass* ElementClass(const ManagedArray* array) { return array->object.klass->elementClass; }
// Address of an element by flat position, with no range check: callers must have checked it. With
// 8-byte slots, position 3 is at byte 32 + 3 * 8 = 56.
uint8_t* Slot(ManagedArray* array, int64_t position)
{
    return reinterpret_cast<uint8_t*>(array) + sizeof(ManagedArray) + position * SlotSize(array);
}

[[noreturn]] void RaiseIndexOutOfRange() { Raise(vm::ZentuExceptionNewIndexOutOfRange()); }

[[noreturn]] void RaiseInvalidCast(const ManagedClass* valueClass, const ManagedClass* elementClass)
{
    Raise(
        vm::ZentuExceptionNewInvalidCast(vm::ZentuExceptionFormatInvalidCastMessage(valueClass, elementClass).c_str()));
}

[[noreturn]] void RaiseNotWidening() { RaiseArgument("value", "not a widening conversion"); }

// The flat position of an index vector, after checking every index against its dimension.
int64_t FlatPosition(ManagedArray* array, ManagedArray* indices, const char* parameterName)
{
    if (!indices)
        RaiseArgumentNull(parameterName);
    // The index vector must itself be a plain array with exactly one entry per dimension, because
    // the code below reads RankOf(array) entries without further checks.
    if (indices->bounds || vm::ZentuArrayGetLength(indices) != RankOf(array))
        RaiseArgument(nullptr, nullptr);
    const int32_t* index = Int32Elements(indices);
    if (!array->bounds)
    {
        // The negative test comes first, so the unsigned cast sees only values it leaves
        // unchanged.
        if (index[0] < 0 || static_cast<uint32_t>(index[0]) >= vm::ZentuArrayGetLength(array))
            RaiseIndexOutOfRange();
        return index[0];
    }
    int64_t position = 0;
    for (uint32_t k = 0; k < RankOf(array); ++k)
    {
        const vm::ZentuArrayBounds& bounds = array->bounds[k];
        // Subtracting in 64 bits keeps extreme indices from overflowing: 2147483647 with lower
        // bound -1 gives 2147483648 and is then refused as out of range.
        const int64_t offset = static_cast<int64_t>(index[k]) - bounds.lowerBound;
        if (offset < 0 || offset >= bounds.length)
            RaiseIndexOutOfRange();
        // Row-major order, the last dimension varying fastest. With lengths 3 and 4, lower bounds
        // 1 and 0 and indices (2, 3), the offsets are 1 and 3, so position goes 0 * 3 + 1 = 1,
        // then 1 * 4 + 3 = 7.
        position = position * bounds.length + offset;
    }
    return position;
}

// The primitive kind of a value class: its type code, an enum's that of its underlying type.
uint8_t KindOf(ManagedClass* klass)
{
    // For an enum, elementClass holds the underlying integer class, so enums widen as their
    // integers do.
    if (vm::ZentuClassIsEnum(klass) && klass->elementClass)
        klass = klass->elementClass;
    return vm::ZentuTypeGetKind(klass->byvalType);
}

// Widening is decided by group and byte size, not by a table of kind pairs. Char counts as
// unsigned; kinds in Other never widen.
enum class KindGroup
{
    Boolean,
    Unsigned,
    Signed,
    Real,
    Other
};

KindGroup GroupOf(uint8_t kind)
{
    switch (kind)
    {
    case vm::kZentuTypeBoolean:
        return KindGroup::Boolean;
    case vm::kZentuTypeChar:
    case vm::kZentuTypeU1:
    case vm::kZentuTypeU2:
    case vm::kZentuTypeU4:
    case vm::kZentuTypeU8:
        return KindGroup::Unsigned;
    case vm::kZentuTypeI1:
    case vm::kZentuTypeI2:
    case vm::kZentuTypeI4:
    case vm::kZentuTypeI8:
        return KindGroup::Signed;
    case vm::kZentuTypeR4:
    case vm::kZentuTypeR8:
        return KindGroup::Real;
    default:
        return KindGroup::Other;
    }
}

// The value zero- or sign-extended to 64 bits by its group.
int64_t ReadInteger(const uint8_t* value, uint32_t size, bool isSigned)
{
    // Byte 0xFF reads as -1 when signed and as 255 when not. At 8 bytes there is nothing left to
    // extend, so the flag has no effect and an unsigned caller casts the result back.
    switch (size)
    {
    case 1:
        return isSigned ? static_cast<int64_t>(static_cast<int8_t>(value[0])) : value[0];
    case 2:
    {
        uint16_t v;
        std::memcpy(&v, value, 2);
        return isSigned ? static_cast<int64_t>(static_cast<int16_t>(v)) : v;
    }
    case 4:
    {
        uint32_t v;
        std::memcpy(&v, value, 4);
        return isSigned ? static_cast<int64_t>(static_cast<int32_t>(v)) : v;
    }
    default:
    {
        int64_t v;
        std::memcpy(&v, value, 8);
        return v;
    }
    }
}

double ReadReal(const uint8_t* value, uint8_t kind)
{
    if (kind == vm::kZentuTypeR4)
    {
        float v;
        std::memcpy(&v, value, 4);
        return v;
    }
    double v;
    std::memcpy(&v, value, 8);
    return v;
}

void WriteReal(uint8_t* slot, uint8_t kind, double value)
{
    if (kind == vm::kZentuTypeR4)
    {
        // A float slot rounds to the nearest float, so the integer 16777217 is stored as 16777216.
        // Integer to real counts as widening in spite of that.
        const float v = static_cast<float>(value);
        std::memcpy(slot, &v, 4);
    }
    else
    {
        std::memcpy(slot, &value, 8);
    }
}

// The low slot-size bytes of the integer (little-endian).
void WriteInteger(uint8_t* slot, uint32_t slotSize, int64_t value) { std::memcpy(slot, &value, slotSize); }

// Primitive widening of a boxed value into a slot of another primitive kind.
void StoreWidened(uint8_t* slot, ManagedClass* elementClass, uint32_t slotSize, ManagedObject* value)
{
    // Reached when the value is not an instance of the element class. Kinds that can never convert
    // raise an invalid cast; numeric pairs that would narrow raise an argument error. Each check
    // runs before its write, so a refused store leaves the slot as it was.
    ManagedClass* valueClass = value->klass;
    const uint8_t elementKind = KindOf(elementClass);
    const uint8_t valueKind = KindOf(valueClass);
    const KindGroup to = GroupOf(elementKind);
    const KindGroup from = GroupOf(valueKind);
    if (to == KindGroup::Other || from == KindGroup::Other || from == KindGroup::Boolean)
        RaiseInvalidCast(valueClass, elementClass);
    // The instance size includes the object header, which is taken off to get the size of the
    // boxed data.
    const uint32_t valueSize = valueClass->instanceSize - sizeof(ManagedObject);
    const auto* data = static_cast<const uint8_t*>(vm::ZentuUnbox(value));
    switch (to)
    {
    case KindGroup::Boolean:
        RaiseNotWidening();
    case KindGroup::Unsigned:
        // Equal sizes pass, so a char fits a 2-byte unsigned slot. Signed and real sources are
        // refused at any size, even when the value at hand would fit.
        if (from != KindGroup::Unsigned || valueSize > slotSize)
            RaiseNotWidening();
        WriteInteger(slot, slotSize, ReadInteger(data, valueSize, false));
        return;
    case KindGroup::Signed:
        if (from == KindGroup::Real)
            RaiseNotWidening();
        // An unsigned source needs a strictly larger signed slot, to leave room for the sign bit:
        // 1 byte into 2 passes (1 + 1 = 2), 2 bytes into 2 does not (3 > 2). A signed source may
        // be of equal size.
        if (from == KindGroup::Unsigned ? valueSize + 1 > slotSize : valueSize > slotSize)
            RaiseNotWidening();
        // Extension follows the source, not the slot: an unsigned byte 200 must arrive as 200, not
        // as -56.
        WriteInteger(slot, slotSize, ReadInteger(data, valueSize, from == KindGroup::Signed));
        return;
    case KindGroup::Real:
        if (from == KindGroup::Real)
        {
            if (valueSize > slotSize)
                RaiseNotWidening();
            WriteReal(slot, elementKind, ReadReal(data, valueKind));
        }
        else if (from == KindGroup::Unsigned)
        {
            // The cast to uint64_t keeps large 8-byte values positive; without it, one with all
            // bits set would be stored as -1.0.
            WriteReal(slot, elementKind,
                      static_cast<double>(static_cast<uint64_t>(ReadInteger(data, valueSize, false))));
        }
        else
        {
            WriteReal(slot, elementKind, static_cast<double>(ReadInteger(data, valueSize, true)));
        }
        return;
    default:
        RaiseInvalidCast(valueClass, elementClass);
    }
}

// Lengths and lower bounds of every dimension.
void DimensionsOf(ManagedArray* array, std::vector<int32_t>& lengths, std::vector<int32_t>& lowerBounds)
{
    // Appends to both vectors, so they must come in empty. An array without bounds records reports
    // its total length and lower bound 0.
    const uint32_t rank = RankOf(array);
    for (uint32_t k = 0; k < rank; ++k)
    {
        lengths.push_back(array->bounds ? array->bounds[k].length
                                        : static_cast<int32_t>(vm::ZentuArrayGetLength(array)));
        lowerBounds.push_back(array->bounds ? array->bounds[k].lowerBound : 0);
    }
}

} // namespace

int32_t Array::GetRank(ManagedArray* array) { return static_cast<int32_t>(RankOf(array)); }

int32_t Array::GetLength(ManagedArray* array, int32_t dimension)
{
    if (dimension < 0 || static_cast<uint32_t>(dimension) >= RankOf(array))
        RaiseIndexOutOfRange();
    return array->bounds ? array->bounds[dimension].length : static_cast<int32_t>(vm::ZentuArrayGetLength(array));
}

int32_t Array::GetLowerBound(ManagedArray* array, int32_t dimension)
{
    if (dimension < 0 || static_cast<uint32_t>(dimension) >= RankOf(array))
        RaiseIndexOutOfRange();
    return array->bounds ? array->bounds[dimension].lowerBound : 0;
}

ManagedObject* Array::GetValueAt(ManagedArray* array, ManagedArray* indices)
{
    return LoadElement(array, static_cast<int32_t>(FlatPosition(array, indices, "indices")));
}

void Array::SetValueAt(ManagedArray* array, ManagedObject* value, ManagedArray* indices)
{
    // The position is worked out before StoreElement runs, so bad indices are reported ahead of a
    // value of the wrong type.
    StoreElement(array, value, static_cast<int32_t>(FlatPosition(array, indices, "idxs")));
}

// Value-type elements come back boxed, references as they are. The position is taken on trust
// here; GetValueAt gets it from FlatPosition, which checks it.
ManagedObject* Array::LoadElement(ManagedArray* array, int32_t position)
{
    ManagedClass* elementClass = ElementClass(array);
    uint8_t* slot = Slot(array, position);
    if (vm::ZentuClassIsValueType(elementClass))
        return vm::ZentuBox(elementClass, slot);
    ManagedObject* reference;
    std::memcpy(&reference, slot, sizeof reference);
    return reference;
}

// The cases run from cheapest to most specific, and their order matters: null first, as later ones
// read value->klass; Nullable before the plain value copy, as its slot has another layout than the
// boxed T; widening last, once an exact match is ruled out.
void Array::StoreElement(ManagedArray* array, ManagedObject* value, int32_t position)
{
    ManagedClass* elementClass = ElementClass(array);
    const uint32_t slotSize = SlotSize(array);
    uint8_t* slot = Slot(array, position);
    if (!value)
    {
        // Null clears the whole slot: a null reference, or the all-zero value of a value type.
        std::memset(slot, 0, slotSize);
        return;
    }
    if (!vm::ZentuClassIsValueType(elementClass))
    {
        if (!vm::ZentuObjectIsInstanceOf(value, elementClass))
            RaiseInvalidCast(value->klass, elementClass);
        std::memcpy(slot, &value, sizeof value);
        return;
    }
    if (vm::ZentuClassIsNullable(elementClass))
    {
        // A boxed T becomes a Nullable<T> with a value; anything else would copy foreign bytes.
        ManagedClass* underlying = vm::ZentuClassGetNullableArgument(elementClass);
        if (!underlying || !vm::ZentuObjectIsInstanceOf(value, underlying))
            RaiseInvalidCast(value->klass, elementClass);
        vm::ZentuUnboxNullable(value, elementClass, slot);
        return;
    }
    if (vm::ZentuObjectIsInstanceOf(value, elementClass))
    {
        // The value already has the element's layout, so its bytes are copied without conversion.
        std::memcpy(slot, vm::ZentuUnbox(value), slotSize);
        return;
    }
    // StoreWidened unboxes its argument, which makes sense only for a boxed value type; strings
    // and other reference objects stop here.
    if (!vm::ZentuClassIsValueType(value->klass))
        RaiseInvalidCast(value->klass, elementClass);
    StoreWidened(slot, elementClass, slotSize, value);
}

// Does no checking: first and count must already be non-negative and lie within the array.
// Positions are flat, for multi-dimensional arrays too.
void Array::ClearRange(ManagedArray* array, int32_t first, int32_t count)
{
    std::memset(Slot(array, first), 0, static_cast<size_t>(count) * SlotSize(array));
}

// Makes a shallow copy: reference slots are copied as pointers, so both arrays then refer to the
// same objects.
ManagedArray* Array::Clone(ManagedArray* array)
{
    ManagedClass* klass = array->object.klass;
    if (!array->bounds)
    {
        ManagedArray* copy = vm::ZentuArrayNew(klass, static_cast<int32_t>(vm::ZentuArrayGetLength(array)));
        std::memcpy(Slot(copy, 0), Slot(array, 0),
                    static_cast<size_t>(vm::ZentuArrayGetLength(array)) * SlotSize(array));
        return copy;
    }
    std::vector<int32_t> lengths;
    std::vector<int32_t> lowerBounds;
    // The copy needs the same lower bounds as well as lengths, or indices valid for the original
    // would not be valid for it.
    DimensionsOf(array, lengths, lowerBounds);
    ManagedArray* copy = vm::ZentuArrayNewFull(klass, lengths.data(), lowerBounds.data());
    // The element count is the product of the dimension lengths: 3 by 4 gives 12 slots. One
    // dimension of length 0 makes it 0 and nothing is copied.
    uint64_t total = 1;
    for (int32_t length : lengths)
        total *= static_cast<uint32_t>(length);
    std::memcpy(Slot(copy, 0), Slot(array, 0), static_cast<size_t>(total) * SlotSize(array));
    return copy;
}

ManagedArray* Array::CreateInstance(ManagedObject* elementType, ManagedArray* lengths, ManagedArray* lowerBounds)
{
    const vm::ZentuType* type = TypeOfObject(elementType);
    ManagedClass* elementClass = type ? vm::ZentuClassFromType(type) : nullptr;
    const uint32_t rank = vm::ZentuArrayGetLength(lengths);
    const int32_t* lowerBound = lowerBounds ? Int32Elements(lowerBounds) : nullptr;
    // Both vectors are read once per dimension, so differing counts are refused before the array
    // is created.
    if (lowerBounds && vm::ZentuArrayGetLength(lowerBounds) != rank)
        RaiseArgument(nullptr, "The number of lengths and lower bounds must match.");
    // Only a one-dimensional array with a non-zero lower bound asks for the bounded class; a
    // single lower bound of 0 gives the ordinary vector class.
    const bool bounded = rank == 1 && lowerBound && lowerBound[0] != 0;
    ManagedClass* arrayClass = vm::ZentuClassGetBoundedArrayClass(elementClass, rank, bounded);
    // A null class means the runtime has no such array type available; the message names the
    // element type so that the user can declare it.
    if (!arrayClass)
    {
        const std::string name = type ? vm::ZentuTypeGetName(type, vm::kTypeNameFormatIL) : std::string();
        const std::string message = "Unable to create an array of type '" + name +
                                    "'. ZENTU needs to know about the array type at compile time, so please define "
                                    "a private static field like this:\n\nprivate static " +
                                    name +
                                    "[] _unused;\n\nin any MonoBehaviour class, and this exception should go away.";
        Raise(vm::ZentuExceptionNewInvalidOperation(message.c_str()));
    }
    return vm::ZentuArrayNewFull(arrayClass, Int32Elements(lengths), lowerBound);
}

// Positions and count are in elements. False is not an error but tells the caller to take the
// slower path; nothing has been written by then.
bool Array::CopyRaw(ManagedArray* source, int32_t sourceIndex, ManagedArray* destination, int32_t destinationIndex,
                    int32_t count)
{
    if (RankOf(source) != RankOf(destination) || source->bounds || destination->bounds)
        return false;
    // Negative positions never reach a move (a wrapped sum would pass an unsigned test).
    if (sourceIndex < 0 || destinationIndex < 0 || count < 0 ||
        static_cast<int64_t>(destinationIndex) + count > vm::ZentuArrayGetLength(destination) ||
        static_cast<int64_t>(sourceIndex) + count > vm::ZentuArrayGetLength(source))
        return false;
    ManagedClass* from = ElementClass(source);
    ManagedClass* to = ElementClass(destination);
    // Going between values and references needs boxing or unboxing of each element, which a memory
    // move cannot do.
    if (vm::ZentuClassIsValueType(from) != vm::ZentuClassIsValueType(to))
        return false;
    // A raw move is sound only when every source element is acceptable to the destination as it is:
    // the same value class, or references whose element class the destination's accepts.
    if (from != to && (vm::ZentuClassIsValueType(from) || !vm::ZentuClassIsAssignableFrom(to, from)))
        return false;
    // The ranges may overlap when both arrays are the same object, such as moving elements 0-3 to
    // 1-4, hence memmove. The checks above leave equal slot sizes on both sides, so the
    // destination's serves for both.
    std::memmove(Slot(destination, destinationIndex), Slot(source, sourceIndex),
                 static_cast<size_t>(count) * SlotSize(destination));
    return true;
}

// Length in bytes, not elements: 5 elements of 8 bytes give 40. The product is formed in 64 bits
// before it is narrowed to the result type.
int32_t ByteBlock::Length(ManagedArray* array)
{
    return static_cast<int32_t>(static_cast<uint64_t>(SlotSize(array)) * vm::ZentuArrayGetLength(array));
}

// Offsets and count are in bytes and element classes are not compared, so bytes may go from an
// array of one type into one of another. A null array raises; a bad range only answers false.
bool ByteBlock::Copy(ManagedArray* source, int32_t sourceOffset, ManagedArray* destination, int32_t destinationOffset,
                     int32_t count)
{
    if (!source)
        RaiseArgumentNull("src");
    if (!destination)
        RaiseArgumentNull("dest");
    // The sums are made in 64 bits, so a large offset plus count cannot wrap round and pass the
    // test.
    if (sourceOffset < 0 || destinationOffset < 0 || count < 0 ||
        static_cast<int64_t>(sourceOffset) + count > Length(source) ||
        static_cast<int64_t>(destinationOffset) + count > Length(destination))
        return false;
    // Byte offsets are added to the address of slot 0; given to Slot as positions, they would be
    // multiplied by the slot size.
    std::memmove(Slot(destination, 0) + destinationOffset, Slot(source, 0) + sourceOffset, static_cast<size_t>(count));
    return true;
}

} // namespace zentu::icalls::mscorlib::System
