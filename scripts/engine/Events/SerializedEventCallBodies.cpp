// The serialized listeners: the stored argument, the listener with its mode and call state, and the
// group that turns its callable listeners into an event's serialized calls.
#include "scripts/engine/Events/EventSupport.h"

using namespace engine::events;
using zentu::vm::ZentuMethod;
using Argument = VornaEngine::Events::StoredEventArgument;
using Listener = VornaEngine::Events::SerializedEventCall;
using Group = VornaEngine::Events::SerializedEventCallGroup;
using Listeners = System_Collections_Generic_List_1_VornaEngine_Events_SerializedEventCall_t;

namespace
{

// The list is a List<SerializedEventCall> run through the shared List<object> code's helpers
// (EventSupport.h).
System_Collections_Generic_List_1_Object_t* SharedList(Listeners* list)
{
    return reinterpret_cast<System_Collections_Generic_List_1_Object_t*>(list);
}

} // namespace

void VornaEngine_Events_StoredEventArgument_ctor(Argument* self, const ZentuMethod*) { Call_System_Object_ctor(self); }

void VornaEngine_Events_SerializedEventCall_ctor(Listener* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->m_Arguments = New_VornaEngine_Events_StoredEventArgument();
    self->m_CallState = 2;
}
Object* VornaEngine_Events_SerializedEventCall_get_target(Listener* self, const ZentuMethod*) { return self->m_Target; }
zentu::vm::ManagedString* VornaEngine_Events_SerializedEventCall_get_methodName(Listener* self, const ZentuMethod*)
{
    return self->m_MethodName;
}
int32_t VornaEngine_Events_SerializedEventCall_get_mode(Listener* self, const ZentuMethod*) { return self->m_Mode; }
Argument* VornaEngine_Events_SerializedEventCall_get_arguments(Listener* self, const ZentuMethod*)
{
    return self->m_Arguments;
}

bool VornaEngine_Events_SerializedEventCall_IsCallable(Listener* self, const ZentuMethod*)
{
    return Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(self->m_Target) &&
           !System::String::IsNullOrEmpty(self->m_MethodName);
}

EventCall* VornaEngine_Events_SerializedEventCall_CreateRuntimeCall_VornaEngine_Events_VornaEventBase(
    Listener* self, EventBase* theEvent_, const ZentuMethod*)
{
    if (self->m_CallState == 0 || !theEvent_)
        return nullptr;
    MethodInfo* method =
        Call_VornaEngine_Events_VornaEventBase_ResolveMethod_VornaEngine_Events_SerializedEventCall(theEvent_, self);
    if (!method)
        return nullptr;
    Object* target = self->m_Target;
    switch (self->m_Mode)
    {
    case kEventDefined:
        return CallVirtual_VornaEngine_Events_VornaEventBase_CreateCall_Object_System_Reflection_MethodInfo(
            theEvent_, target, method);
    case kNoArgument:
        return New_VornaEngine_Events_DelegateEventCall_Object_System_Reflection_MethodInfo(target, method);
    case kObjectArgument:
        return VornaEngine::Events::SerializedEventCall::CreateObjectArgumentCall(target, method, self->m_Arguments);
    case kIntArgument:
        return New_VornaEngine_Events_ArgumentBoundEventCall_1_Int32_VornaEngine_Object_System_Reflection_MethodInfo_T(
            target, method, zentu::gen::NotNull(self->m_Arguments)->m_IntArgument);
    case kFloatArgument:
        return New_VornaEngine_Events_ArgumentBoundEventCall_1_Single_VornaEngine_Object_System_Reflection_MethodInfo_T(
            target, method, zentu::gen::NotNull(self->m_Arguments)->m_FloatArgument);
    case kStringArgument:
        return New_VornaEngine_Events_ArgumentBoundEventCall_1_String_VornaEngine_Object_System_Reflection_MethodInfo_T(
            target, method, zentu::gen::NotNull(self->m_Arguments)->m_StringArgument);
    case kBoolArgument:
        return New_VornaEngine_Events_ArgumentBoundEventCall_1_Boolean_VornaEngine_Object_System_Reflection_MethodInfo_T(
            target, method, zentu::gen::NotNull(self->m_Arguments)->m_BoolArgument);
    default:
        return nullptr;
    }
}

// ArgumentBoundEventCall<T> over the stored type: the shared code of the reference types runs for any
// class, so the call is made of the exact instance's class; a value type names no code this program
// has, and such a listener makes no call.
EventCall*
VornaEngine_Events_SerializedEventCall_CreateObjectArgumentCall_VornaEngine_Object_System_Reflection_MethodInfo_VornaEngine_Events_StoredEventArgument(
    Object* target_, MethodInfo* method_, Argument* arguments_, const ZentuMethod*)
{
    Type* type = ResolveArgumentType(arguments_);
    if (type->IsValueType())
        return nullptr;
    ManagedClass* callClass = InstanceOver(zentu::gen::kTypeDef_VornaEngine_Events_ArgumentBoundEventCall_1, type);
    Object* argument = arguments_->m_ObjectArgument;
    // A destroyed object (null by engine equality) goes on as it is.
    if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(argument) &&
        !type->IsAssignableFrom(Call_System_Object_GetType(reinterpret_cast<System::Object*>(argument))))
        argument = nullptr;
    auto* call = zentu::gen::Allocate<VornaEngine_Events_ArgumentBoundEventCall_1_Object_t>(callClass);
    Call_VornaEngine_Events_ArgumentBoundEventCall_1_Object_ctor_VornaEngine_Object_System_Reflection_MethodInfo_T(
        call, target_, method_, argument);
    return call;
}

void VornaEngine_Events_SerializedEventCallGroup_ctor(Group* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->m_Calls = zentu::gen::Allocate<Listeners>(zentu::vm::ZentuTypeFromIndex(
        zentu::gen::kType_System_Collections_Generic_List_1_VornaEngine_Events_SerializedEventCall));
    Call_System_Collections_Generic_List_1_Object_ctor(SharedList(self->m_Calls));
}

void VornaEngine_Events_SerializedEventCallGroup_AddValidCallsTo_VornaEngine_Events_EventCallList_VornaEngine_Events_VornaEventBase(
    Group* self, VornaEngine::Events::EventCallList* invokableList_, EventBase* theEvent_, const ZentuMethod*)
{
    auto* calls = SharedList(self->m_Calls);
    const int32_t n = Call_System_Collections_Generic_List_1_Object_get_Count(calls);
    for (int32_t i = 0; i < n; ++i)
    {
        auto* listener =
            reinterpret_cast<Listener*>(Call_System_Collections_Generic_List_1_Object_get_Item_Int32(calls, i));
        if (!listener->IsCallable())
            continue;
        if (EventCall* call = listener->CreateRuntimeCall(theEvent_))
            invokableList_->AddSerializedCall(call);
    }
}
