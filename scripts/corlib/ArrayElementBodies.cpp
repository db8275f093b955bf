// System.Array's element access by index and its creation from a type, over the array natives.
#include "mscorlib.System.gen.h"
#include "scripts/corlib/Raising.h"
#include "libzentu/icalls/mscorlib/System/Array.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;
namespace icall = zentu::icalls::mscorlib::System;

using corlib::Raise;

namespace
{

ManagedArray* AsArray(System_Array_t* array) { return reinterpret_cast<ManagedArray*>(zentu::gen::NotNull(array)); }

// The flat position of a one-dimensional index: ArgumentException for more dimensions, IndexOutOfRange
// outside the array.
int32_t VectorPosition(ManagedArray* array, int32_t index)
{
    if (icall::Array::GetRank(array) != 1)
        Raise(zentu::vm::ZentuExceptionNewArgument(nullptr, "Only single dimension arrays are supported here."));
    const int64_t position = static_cast<int64_t>(index) - icall::Array::GetLowerBound(array, 0);
    if (position < 0 || position >= icall::Array::GetLength(array, 0))
        Raise(zentu::vm::ZentuExceptionNewIndexOutOfRange());
    return static_cast<int32_t>(position);
}

ManagedArray* Int32Array(int32_t count)
{
    return zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32),
                                                    count);
}

void CheckCreateArguments(System_Type_t* elementType, ManagedArray* lengths)
{
    if (!elementType)
        Raise(zentu::vm::ZentuExceptionNewArgumentNull("elementType"));
    if (!lengths)
        Raise(zentu::vm::ZentuExceptionNewArgumentNull("lengths"));
    if (zentu::vm::ZentuArrayGetLength(lengths) == 0)
        Raise(zentu::vm::ZentuExceptionNewArgument(nullptr, "Arrays must contain at least one dimension."));
}

} // namespace

ManagedObject* System_Array_GetValue_Int32(System_Array_t* self, int32_t index_, const ZentuMethod*)
{
    ManagedArray* array = AsArray(self);
    return icall::Array::LoadElement(array, VectorPosition(array, index_));
}

ManagedObject* System_Array_GetValue_Int32Array(System_Array_t* self, ManagedArray* indices_, const ZentuMethod*)
{
    return icall::Array::GetValueAt(AsArray(self), indices_);
}

void System_Array_SetValue_Object_Int32(System_Array_t* self, ManagedObject* value_, int32_t index_, const ZentuMethod*)
{
    ManagedArray* array = AsArray(self);
    icall::Array::StoreElement(array, value_, VectorPosition(array, index_));
}

void System_Array_SetValue_Object_Int32Array(System_Array_t* self, ManagedObject* value_, ManagedArray* indices_,
                                             const ZentuMethod*)
{
    icall::Array::SetValueAt(AsArray(self), value_, indices_);
}

System_Array_t* System_Array_CreateInstance_System_Type_Int32(System_Type_t* elementType_, int32_t length_,
                                                              const ZentuMethod*)
{
    ManagedArray* lengths = Int32Array(1);
    *static_cast<int32_t*>(zentu::vm::ZentuArrayGetElementAddress(lengths, sizeof(int32_t), 0)) = length_;
    return Call_System_Array_CreateInstance_System_Type_Int32Array(elementType_, lengths);
}

System_Array_t* System_Array_CreateInstance_System_Type_Int32Array(System_Type_t* elementType_, ManagedArray* lengths_,
                                                                   const ZentuMethod*)
{
    CheckCreateArguments(elementType_, lengths_);
    return reinterpret_cast<System_Array_t*>(
        icall::Array::CreateInstance(reinterpret_cast<ManagedObject*>(elementType_), lengths_, nullptr));
}

System_Array_t* System_Array_CreateInstance_System_Type_Int32Array_Int32Array(System_Type_t* elementType_,
                                                                              ManagedArray* lengths_,
                                                                              ManagedArray* lowerBounds_,
                                                                              const ZentuMethod*)
{
    CheckCreateArguments(elementType_, lengths_);
    if (!lowerBounds_)
        Raise(zentu::vm::ZentuExceptionNewArgumentNull("lowerBounds"));
    if (zentu::vm::ZentuArrayGetLength(lowerBounds_) != zentu::vm::ZentuArrayGetLength(lengths_))
        Raise(zentu::vm::ZentuExceptionNewArgument(nullptr, "The number of lengths and lower bounds must match."));
    return reinterpret_cast<System_Array_t*>(
        icall::Array::CreateInstance(reinterpret_cast<ManagedObject*>(elementType_), lengths_, lowerBounds_));
}
