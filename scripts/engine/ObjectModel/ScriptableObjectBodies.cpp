// VornaEngine.ScriptableObject: a `new` instance binds itself to a native object through the engine; the
// CreateInstance forms ask the engine for one by class name, by type or by type argument.
#include "VornaEngine.gen.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"

using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;
using ScriptableObject = VornaEngine_ScriptableObject_t;

void VornaEngine_ScriptableObject_ctor(ScriptableObject* self, const ZentuMethod*)
{
    Call_VornaEngine_Object_ctor(self);
    Call_VornaEngine_ScriptableObject_Internal_CreateScriptableObject_VornaEngine_ScriptableObject(self);
}

ScriptableObject* VornaEngine_ScriptableObject_CreateInstance_System_Type(System_Type_t* type_, const ZentuMethod*)
{
    return Call_VornaEngine_ScriptableObject_CreateInstanceFromType_System_Type(type_);
}

// CreateInstance<T>(): the instance made for T's type object; a result of another class is null (context:
// type T, class T).
ManagedObject* VornaEngine_ScriptableObject_CreateInstance_Object(const ZentuMethod* method)
{
    auto* type = reinterpret_cast<System_Type_t*>(
        zentu::vm::ZentuReflectionGetTypeObject(zentu::vm::ZentuMethodGetRgctxType(method, 0)));
    ScriptableObject* made = Call_VornaEngine_ScriptableObject_CreateInstanceFromType_System_Type(type);
    return zentu::gen::IsInstance<ManagedObject>(made, zentu::vm::ZentuMethodGetRgctxClass(method, 1));
}
