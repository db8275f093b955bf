// Natives of System.Array and of the byte-block copy between primitive arrays (System.Buffer).
#pragma once

#include <cstdint>

namespace zentu::vm
{
struct ManagedArray;
struct ManagedObject;
} // namespace zentu::vm

namespace zentu::icalls::mscorlib::System
{

struct Array
{
    static int32_t GetRank(vm::ManagedArray* array);
    // A dimension outside [0, rank) raises IndexOutOfRangeException.
    static int32_t GetLength(vm::ManagedArray* array, int32_t dimension);
    static int32_t GetLowerBound(vm::ManagedArray* array, int32_t dimension);
    // indices: an int[] of one index per dimension; the element is boxed when it is a value.
    static vm::ManagedObject* GetValueAt(vm::ManagedArray* array, vm::ManagedArray* indices);
    static void SetValueAt(vm::ManagedArray* array, vm::ManagedObject* value, vm::ManagedArray* indices);
    // The flat position must lie inside the array (the callers check it).
    static vm::ManagedObject* LoadElement(vm::ManagedArray* array, int32_t position);
    // Null clears the slot; a value is stored when it is an instance of the element class or widens to
    // its primitive kind; otherwise InvalidCastException or ArgumentException "not a widening conversion".
    static void StoreElement(vm::ManagedArray* array, vm::ManagedObject* value, int32_t position);
    static void ClearRange(vm::ManagedArray* array, int32_t first, int32_t count);
    // A shallow copy with the same class, lengths and lower bounds.
    static vm::ManagedArray* Clone(vm::ManagedArray* array);
    // elementType: a type object; lengths and lowerBounds (or null): int[] of one entry per dimension.
    static vm::ManagedArray* CreateInstance(vm::ManagedObject* elementType, vm::ManagedArray* lengths,
                                            vm::ManagedArray* lowerBounds);
    // One memory move when the arrays allow it; false (nothing copied) sends the caller element by element.
    static bool CopyRaw(vm::ManagedArray* source, int32_t sourceIndex, vm::ManagedArray* destination,
                        int32_t destinationIndex, int32_t count);
};

struct ByteBlock
{
    // Element slot size times the element count.
    static int32_t Length(vm::ManagedArray* array);
    // Offsets and count are not negative; false when a range leaves its array (nothing copied).
    static bool Copy(vm::ManagedArray* source, int32_t sourceOffset, vm::ManagedArray* destination,
                     int32_t destinationOffset, int32_t count);
};

} // namespace zentu::icalls::mscorlib::System
