// VornaEngine.ScriptableObject: a `new` instance binds itself to a native object through the engine; the
// CreateInstance forms ask the engine for one by class name, by type or by type argument.
#include "VornaEngine.gen.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"

using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;
using ScriptableObject = VornaEngine::ScriptableObject;

void VornaEngine_ScriptableObject_ctor(ScriptableObject* self, const ZentuMethod*)
{
    Call_VornaEngine_Object_ctor(self);
    VornaEngine::ScriptableObject::Internal_CreateScriptableObject(self);
}

ScriptableObject* VornaEngine_ScriptableObject_CreateInstance_System_Type(System::Type* type_, const ZentuMethod*)
{
    return VornaEngine::ScriptableObject::CreateInstanceFromType(type_);
}

// CreateInstance<T>(): the instance made for T's type object; a result of another class is null (context:
// type T, class T).
ManagedObject* VornaEngine_ScriptableObject_CreateInstance_Object(const ZentuMethod* method)
{
    auto* type = reinterpret_cast<System::Type*>(
        zentu::vm::ZentuReflectionGetTypeObject(zentu::vm::ZentuMethodGetRgctxType(method, 0)));
    ScriptableObject* made = VornaEngine::ScriptableObject::CreateInstanceFromType(type);
    return zentu::gen::IsInstance<ManagedObject>(made, zentu::vm::ZentuMethodGetRgctxClass(method, 1));
}
