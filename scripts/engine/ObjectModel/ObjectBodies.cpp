// VornaEngine.Object: equality under which a destroyed engine object equals null, the instance id read
// without a native call, and the forwarding members; EngineHandleReference's handle equality.
#include "VornaEngine.gen.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;
using Object = VornaEngine::Object;
using Vector3 = VornaEngine::Vector3;
using Quaternion = VornaEngine::Quaternion;

namespace
{

// A wrapper that still carries its native object is alive (destruction clears the pointer), so two such
// wrappers compare by instance id and the same reference always equals itself, without the native call;
// the rest (null, destroyed, known by id only) the engine decides.
bool CarriesNative(const Object* o) { return o != nullptr && o->cachedNativeObject != 0; }
bool Compare(Object* lhs, Object* rhs)
{
    if (lhs == rhs)
        return true;
    if (CarriesNative(lhs) && CarriesNative(rhs))
        return lhs->instanceId == rhs->instanceId;
    return VornaEngine::Object::CompareBaseObjectsInternal(lhs, rhs);
}

[[noreturn]] void RaiseArgument(const char* message)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(nullptr, message));
}

} // namespace

void VornaEngine_Object_ctor(Object* self, const ZentuMethod*) { Call_System_Object_ctor(self); }
bool VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(Object* x_, Object* y_, const ZentuMethod*)
{
    return Compare(x_, y_);
}
bool VornaEngine_Object_op_Inequality_VornaEngine_Object_VornaEngine_Object(Object* x_, Object* y_, const ZentuMethod*)
{
    return !Compare(x_, y_);
}
bool VornaEngine_Object_op_Implicit_VornaEngine_Object(Object* exists_, const ZentuMethod*)
{
    if (CarriesNative(exists_))
        return true;
    return exists_ != nullptr && !Compare(exists_, nullptr);
}
bool VornaEngine_Object_Equals_Object(Object* self, ManagedObject* o_, const ZentuMethod*)
{
    // An argument of another class counts as null.
    return Compare(self, IsInst_VornaEngine_Object(o_));
}
bool VornaEngine_Object_CompareBaseObjects_VornaEngine_Object_VornaEngine_Object(Object* lhs_, Object* rhs_,
                                                                                 const ZentuMethod*)
{
    return Compare(lhs_, rhs_);
}
bool VornaEngine_Object_CompareBaseObjectsExternal_VornaEngine_Object_VornaEngine_Object(Object* lhs_, Object* rhs_,
                                                                                         const ZentuMethod*)
{
    return Compare(lhs_, rhs_);
}
int32_t VornaEngine_Object_GetHashCode(Object* self, const ZentuMethod*) { return self->instanceId; }
int32_t VornaEngine_Object_GetInstanceID(Object* self, const ZentuMethod*) { return self->instanceId; }

VornaEngine::Object*
VornaEngine_Object_Internal_InstantiateSingle_VornaEngine_Object_VornaEngine_Vector3_VornaEngine_Quaternion(
    Object* data_, Vector3 pos_, Quaternion rot_, const ZentuMethod*)
{
    return VornaEngine::Object::INTERNAL_CALL_Internal_InstantiateSingle(data_, &pos_, &rot_);
}
Object* VornaEngine_Object_Instantiate_VornaEngine_Object(Object* original_, const ZentuMethod*)
{
    // A plain reference test: a destroyed but non-null object goes on to the engine.
    if (!original_)
        RaiseArgument("The thing you want to instantiate is null.");
    return VornaEngine::Object::Internal_CloneSingle(original_);
}
Object* VornaEngine_Object_Instantiate_VornaEngine_Object_VornaEngine_Vector3_VornaEngine_Quaternion(
    Object* original_, Vector3 position_, Quaternion rotation_, const ZentuMethod*)
{
    if (!original_)
        RaiseArgument("The prefab you want to instantiate is null.");
    return VornaEngine::Object::Internal_InstantiateSingle(original_, position_, rotation_);
}
void VornaEngine_Object_Destroy_VornaEngine_Object(Object* obj_, const ZentuMethod*)
{
    Call_VornaEngine_Object_Destroy_VornaEngine_Object_Single(obj_, 0.0f);
}
void VornaEngine_Object_DestroyImmediate_VornaEngine_Object(Object* obj_, const ZentuMethod*)
{
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object_Boolean(obj_, false);
}
Object* VornaEngine_Object_FindObjectOfType_System_Type(System::Type* type_, const ZentuMethod*)
{
    // A type the search refuses (logged there) gives a null array: no object.
    ManagedArray* objects = VornaEngine::Object::FindObjectsOfType(type_);
    if (objects == nullptr || zentu::vm::ZentuArrayGetLength(objects) < 1)
        return nullptr;
    return *static_cast<Object**>(zentu::vm::ZentuArrayGetElementAddress(objects, sizeof(Object*), 0));
}

// FindObjectOfType<T>(): the search by T's type object, the result cast to T (context: type T, class T).
ManagedObject* VornaEngine_Object_FindObjectOfType_Object(const ZentuMethod* method)
{
    auto* type = reinterpret_cast<System::Type*>(
        zentu::vm::ZentuReflectionGetTypeObject(zentu::vm::ZentuMethodGetRgctxType(method, 0)));
    Object* found = VornaEngine::Object::FindObjectOfType(type);
    return zentu::gen::CastTo<ManagedObject>(found, zentu::vm::ZentuMethodGetRgctxClass(method, 1));
}

using Handle = VornaEngine::EngineHandleReference;

void VornaEngine_EngineHandleReference_ctor(Handle* self, const ZentuMethod*) { Call_System_Object_ctor(self); }
bool VornaEngine_EngineHandleReference_op_Equality_VornaEngine_EngineHandleReference_VornaEngine_EngineHandleReference(
    Handle* x_, Handle* y_, const ZentuMethod*)
{
    if (!x_ && !y_)
        return true;
    if (!x_)
        return y_->handle == 0;
    if (!y_)
        return x_->handle == 0;
    return x_->handle == y_->handle;
}
bool VornaEngine_EngineHandleReference_op_Inequality_VornaEngine_EngineHandleReference_VornaEngine_EngineHandleReference(
    Handle* x_, Handle* y_, const ZentuMethod*)
{
    return !Call_VornaEngine_EngineHandleReference_op_Equality_VornaEngine_EngineHandleReference_VornaEngine_EngineHandleReference(
        x_, y_);
}
bool VornaEngine_EngineHandleReference_Equals_Object(Handle* self, ManagedObject* o_, const ZentuMethod*)
{
    return Call_VornaEngine_EngineHandleReference_op_Equality_VornaEngine_EngineHandleReference_VornaEngine_EngineHandleReference(
        self, IsInst_VornaEngine_EngineHandleReference(o_));
}
int32_t VornaEngine_EngineHandleReference_GetHashCode(Handle* self, const ZentuMethod*)
{
    return static_cast<int32_t>(self->handle);
}
