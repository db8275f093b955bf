// VornaEngine.Resources: the short and generic forms over the engine's loads, and the typed copy of an
// object array; VornaEngine.ResourceRequest's asset, loaded by the request's path and type.
#include "VornaEngine.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedClass;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Object = VornaEngine::Object;

namespace
{

System::Type* TypeObjectOf(const zentu::vm::ZentuType* type)
{
    return reinterpret_cast<System::Type*>(zentu::vm::ZentuReflectionGetTypeObject(type));
}

// A new array of the class's elements holding each element as that class, in order; an element of another
// class raises InvalidCastException, null stays null. A null array gives null.
ManagedArray* CastObjectArray(ManagedArray* raw, ManagedClass* elementClass)
{
    if (raw == nullptr)
        return nullptr;
    const uint32_t length = zentu::vm::ZentuArrayGetLength(raw);
    ManagedArray* typed = zentu::vm::ZentuArrayNewFromElementClass(elementClass, static_cast<int32_t>(length));
    for (uint32_t i = 0; i < length; ++i)
    {
        auto* from = static_cast<ManagedObject**>(
            zentu::vm::ZentuArrayGetElementAddress(raw, sizeof(ManagedObject*), static_cast<int32_t>(i)));
        auto* to = static_cast<ManagedObject**>(
            zentu::vm::ZentuArrayGetElementAddress(typed, sizeof(ManagedObject*), static_cast<int32_t>(i)));
        *to = zentu::gen::CastTo<ManagedObject>(*from, elementClass);
    }
    return typed;
}

} // namespace

Object* VornaEngine_Resources_Load_String(ManagedString* path_, const ZentuMethod*)
{
    System::Type* anyObject = TypeObjectOf(
        zentu::vm::ZentuApiClassGetType(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Object)));
    return Call_VornaEngine_Resources_Load_String_System_Type(path_, anyObject);
}

// LoadAll<T>(path): the engine's load for T's type object, copied into a T array (context: type T, class T).
ManagedArray* VornaEngine_Resources_LoadAll_String_Object(ManagedString* path_, const ZentuMethod* method)
{
    ManagedArray* raw =
        VornaEngine::Resources::LoadAll(path_, TypeObjectOf(zentu::vm::ZentuMethodGetRgctxType(method, 0)));
    return CastObjectArray(raw, zentu::vm::ZentuMethodGetRgctxClass(method, 1));
}

// CastObjectArray<T>(rawObjects) (context: class T).
ManagedArray* VornaEngine_Resources_CastObjectArray_VornaEngine_ObjectArray_Object(ManagedArray* rawObjects_,
                                                                                   const ZentuMethod* method)
{
    return CastObjectArray(rawObjects_, zentu::vm::ZentuMethodGetRgctxClass(method, 0));
}

void VornaEngine_ResourceRequest_ctor(VornaEngine::ResourceRequest* self, const ZentuMethod*)
{
    Call_VornaEngine_AsyncOperation_ctor(self);
}

Object* VornaEngine_ResourceRequest_get_asset(VornaEngine::ResourceRequest* self, const ZentuMethod*)
{
    return Call_VornaEngine_Resources_Load_String_System_Type(self->path, self->type);
}
