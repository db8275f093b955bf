// Hand-written method bodies of the class library, on the generated structs.
#include "mscorlib.gen.h"
#include "libzentu/vm/Class.h"

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

void System_Object_ctor(System_Object_t*, const ZentuMethod*) {}

ManagedString* System_Object_ToString(System_Object_t* __this, const ZentuMethod*)
{
    return zentu::vm::ZentuStringNewFromCString(reinterpret_cast<zentu::vm::ManagedObject*>(__this)->klass->name);
}

void System_Object_Finalize(System_Object_t*, const ZentuMethod*) {}

void System_Exception_ctor(System_Exception_t* __this, const ZentuMethod*) { __this->hresult = static_cast<int32_t>(0x80131500u); }
