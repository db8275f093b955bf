// The event delegates VornaAction and VornaAction<T0> to VornaAction<T0, T1, T2, T3>: the class
// library's delegate constructor and chain call (the oldest entry of a combined delegate runs first).
#include "VornaEngine.gen.h"
#include "scripts/corlib/DelegateBodies.h"

using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

ZENTU_DELEGATE_CTOR(VornaEngine_Events_VornaAction)
void VornaEngine_Events_VornaAction_Invoke(VornaEngine::Events::VornaAction* self, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self));
}

#define VORNA_ACTION_1_BODIES(SUFFIX, T0)                                                                              \
    ZENTU_DELEGATE_CTOR(VornaEngine_Events_VornaAction_1_##SUFFIX)                                                     \
    void VornaEngine_Events_VornaAction_1_##SUFFIX##_Invoke_T0(VornaEngine_Events_VornaAction_1_##SUFFIX##_t* self,    \
                                                               T0 arg0_, const ZentuMethod*)                           \
    {                                                                                                                  \
        corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), arg0_);                                       \
    }

VORNA_ACTION_1_BODIES(Object, ManagedObject*)
VORNA_ACTION_1_BODIES(Single, float)
VORNA_ACTION_1_BODIES(Int32, int32_t)
VORNA_ACTION_1_BODIES(Boolean, bool)
VORNA_ACTION_1_BODIES(VornaEngine_Vector2, VornaEngine::Vector2)
VORNA_ACTION_1_BODIES(VornaEngine_Color, VornaEngine::Color)

ZENTU_DELEGATE_CTOR(VornaEngine_Events_VornaAction_2_Object_Object)
void VornaEngine_Events_VornaAction_2_Object_Object_Invoke_T0_T1(VornaEngine_Events_VornaAction_2_Object_Object_t* self,
                                                                 ManagedObject* arg0_, ManagedObject* arg1_,
                                                                 const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), arg0_, arg1_);
}

ZENTU_DELEGATE_CTOR(VornaEngine_Events_VornaAction_3_Object_Object_Object)
void VornaEngine_Events_VornaAction_3_Object_Object_Object_Invoke_T0_T1_T2(
    VornaEngine_Events_VornaAction_3_Object_Object_Object_t* self, ManagedObject* arg0_, ManagedObject* arg1_,
    ManagedObject* arg2_, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), arg0_, arg1_, arg2_);
}

ZENTU_DELEGATE_CTOR(VornaEngine_Events_VornaAction_4_Object_Object_Object_Object)
void VornaEngine_Events_VornaAction_4_Object_Object_Object_Object_Invoke_T0_T1_T2_T3(
    VornaEngine_Events_VornaAction_4_Object_Object_Object_Object_t* self, ManagedObject* arg0_, ManagedObject* arg1_,
    ManagedObject* arg2_, ManagedObject* arg3_, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), arg0_, arg1_, arg2_, arg3_);
}
