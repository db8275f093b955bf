// System.Buffer, Activator, FormatterServices, Mono.Runtime and System.AppDomain's members, over the
// natives of the runtime and of arrays.
#include "mscorlib.Types.gen.h"
#include "scripts/corlib/Raising.h"
#include "libzentu/icalls/mscorlib/System/Array.h"
#include "libzentu/icalls/mscorlib/System/Runtime.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Invoke.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedClass;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
namespace icall = zentu::icalls::mscorlib::System;

using corlib::Raise;
using corlib::RaiseOutOfRange;

namespace
{

constexpr const char* kNeedNonNegative = "Non-negative number required.";
constexpr const char* kOutOfBounds = "Offset and length were out of bounds for the array or count is greater than "
                                     "the number of elements from index to the end of the source collection.";

// The array, when its elements are primitives (Boolean to Double, IntPtr, UIntPtr); the byte view of
// anything else is refused.
ManagedArray* PrimitiveArray(System_Array_t* array, const char* name)
{
    if (!array)
        Raise(zentu::vm::ZentuExceptionNewArgumentNull(name));
    auto* managed = reinterpret_cast<ManagedArray*>(array);
    ManagedClass* element = managed->object.klass->elementClass;
    const uint8_t kind = element ? zentu::vm::ZentuTypeGetKind(element->byvalType) : 0;
    const bool primitive = (kind >= zentu::vm::kZentuTypeBoolean && kind <= zentu::vm::kZentuTypeR8) ||
                           kind == zentu::vm::kZentuTypeI || kind == zentu::vm::kZentuTypeU;
    if (!primitive)
        Raise(zentu::vm::ZentuExceptionNewArgument(name, "Object must be an array of primitives."));
    return managed;
}

// The byte at index, inside the array's bytes (ArgumentOutOfRangeException otherwise).
uint8_t* ByteAt(System_Array_t* array, int32_t index)
{
    ManagedArray* managed = PrimitiveArray(array, "array");
    if (index < 0 || index >= icall::ByteBlock::Length(managed))
        RaiseOutOfRange("index", "Value must be non-negative and less than the size of the collection.");
    return static_cast<uint8_t*>(zentu::vm::ZentuArrayGetElementAddress(managed, 1, index));
}

} // namespace

void System_Buffer_BlockCopy_System_Array_Int32_System_Array_Int32_Int32(System_Array_t* src_, int32_t srcOffset_,
                                                                         System_Array_t* dst_, int32_t dstOffset_,
                                                                         int32_t count_, const ZentuMethod*)
{
    ManagedArray* source = PrimitiveArray(src_, "src");
    ManagedArray* destination = PrimitiveArray(dst_, "dst");
    if (srcOffset_ < 0)
        RaiseOutOfRange("srcOffset", kNeedNonNegative);
    if (dstOffset_ < 0)
        RaiseOutOfRange("dstOffset", kNeedNonNegative);
    if (count_ < 0)
        RaiseOutOfRange("count", kNeedNonNegative);
    if (!icall::ByteBlock::Copy(source, srcOffset_, destination, dstOffset_, count_))
        Raise(zentu::vm::ZentuExceptionNewArgument(nullptr, kOutOfBounds));
}

int32_t System_Buffer_ByteLength_System_Array(System_Array_t* array_, const ZentuMethod*)
{
    return icall::ByteBlock::Length(PrimitiveArray(array_, "array"));
}

uint8_t System_Buffer_GetByte_System_Array_Int32(System_Array_t* array_, int32_t index_, const ZentuMethod*)
{
    return *ByteAt(array_, index_);
}

void System_Buffer_SetByte_System_Array_Int32_Byte(System_Array_t* array_, int32_t index_, uint8_t value_,
                                                   const ZentuMethod*)
{
    *ByteAt(array_, index_) = value_;
}

// A new instance through the parameterless constructor; a value type's is its zero value, boxed.
ManagedObject* System_Activator_CreateInstance_System_Type(System_Type_t* type_, const ZentuMethod*)
{
    if (!type_)
        Raise(zentu::vm::ZentuExceptionNewArgumentNull("type"));
    ManagedObject* typeObject = reinterpret_cast<ManagedObject*>(type_);
    ManagedObject* instance = icall::Instance::CreateRaw(typeObject);
    if (!instance)
    {
        // CreateRaw drops what the class constructor threw; run it again so the caller sees it.
        ManagedClass* klass = zentu::vm::ZentuClassFromType(*reinterpret_cast<const zentu::vm::ZentuType**>(
            reinterpret_cast<uint8_t*>(typeObject) + sizeof(ManagedObject)));
        if (!klass || zentu::vm::ZentuClassIsAbstract(klass) || zentu::vm::ZentuClassIsInterface(klass))
            Raise(zentu::vm::ZentuExceptionFromNameMessage(
                nullptr, "System", "MissingMethodException",
                "Cannot create an instance of an abstract class or interface."));
        return zentu::vm::ZentuObjectNew(klass);
    }
    if (!zentu::vm::ZentuClassIsValueType(instance->klass))
        zentu::vm::ZentuObjectRunDefaultConstructor(instance);
    return instance;
}

ManagedObject* System_Runtime_Serialization_FormatterServices_GetUninitializedObject_System_Type(System_Type_t* type_,
                                                                                                 const ZentuMethod*)
{
    if (!type_)
        Raise(zentu::vm::ZentuExceptionNewArgumentNull("type"));
    return icall::Instance::CreateRaw(reinterpret_cast<ManagedObject*>(type_));
}

ManagedString* Mono_Runtime_GetDisplayName(const ZentuMethod*) { return icall::Runtime::GetDisplayName(); }

System_AppDomain_t* System_AppDomain_get_CurrentDomain(const ZentuMethod*)
{
    return reinterpret_cast<System_AppDomain_t*>(icall::AppDomain::GetCurrentDomain());
}

ManagedString* System_AppDomain_get_FriendlyName(System_AppDomain_t* self, const ZentuMethod*)
{
    return icall::AppDomain::GetFriendlyName(reinterpret_cast<ManagedObject*>(zentu::gen::NotNull(self)));
}

ManagedArray* System_AppDomain_GetAssemblies(System_AppDomain_t* self, const ZentuMethod*)
{
    return icall::AppDomain::GetAssemblies(reinterpret_cast<ManagedObject*>(zentu::gen::NotNull(self)));
}
