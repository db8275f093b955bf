// System.Object: construction, finalization, the default ToString, GetType, ReferenceEquals, the static
// Equals and MemberwiseClone (the virtual Equals and GetHashCode are with String's members).
#include <string>

#include "mscorlib.Types.gen.h"
#include "libzentu/icalls/mscorlib/System/CoreCalls.h"
#include "scripts/corlib/ObjectEquality.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"
#include "libzentu/vm/TypeName.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

namespace
{

ManagedObject* AsObject(System_Object_t* object) { return reinterpret_cast<ManagedObject*>(object); }

} // namespace

void System_Object_ctor(System_Object_t*, const ZentuMethod*) {}

void System_Object_Finalize(System_Object_t*, const ZentuMethod*) {}

// The type's name with its namespace and declaring types, generic arguments in brackets
// ("System.Collections.Generic.List`1[System.Int32]"), as the type object's ToString gives it.
ManagedString* System_Object_ToString(System_Object_t* self, const ZentuMethod*)
{
    const std::string name =
        zentu::vm::ZentuTypeGetName(AsObject(self)->klass->byvalType, zentu::vm::kTypeNameFormatReflection);
    return zentu::vm::ZentuStringNewUtf8(name.data(), static_cast<int32_t>(name.size()));
}

// One type object per type: two objects of one class give the same reference.
System_Type_t* System_Object_GetType(System_Object_t* self, const ZentuMethod*)
{
    return reinterpret_cast<System_Type_t*>(zentu::icalls::mscorlib::System::Object::GetTypeObject(AsObject(self)));
}

bool System_Object_ReferenceEquals_Object_Object(ManagedObject* objA_, ManagedObject* objB_, const ZentuMethod*)
{
    return objA_ == objB_;
}

// The same reference or both null, else the first object's virtual Equals (a boxed value's own
// override gets the unboxed value).
bool System_Object_Equals_Object_Object(ManagedObject* objA_, ManagedObject* objB_, const ZentuMethod*)
{
    return corlib::ManagedEquals(objA_, objB_);
}

// A shallow copy without a constructor run; arrays and strings are sized by their lengths.
ManagedObject* System_Object_MemberwiseClone(System_Object_t* self, const ZentuMethod*)
{
    return zentu::icalls::mscorlib::System::Object::ShallowClone(AsObject(zentu::gen::NotNull(self)));
}
