// VornaEventBase (the serialized listeners' calls built on first invocation, method resolution by mode
// and name) and the event classes VornaEvent and VornaEvent<T0> to VornaEvent<T0, T1, T2, T3>.
#include "scripts/engine/Events/EventSupport.h"

using namespace engine::events;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Listener = VornaEngine::Events::SerializedEventCall;

namespace
{

// Instance methods, public and non-public.
constexpr int32_t kInstanceMethods = 0x34;

Type* TypeOfIndex(int32_t typeIndex) { return TypeObjectOf(zentu::vm::ZentuTypeFromIndex(typeIndex)); }

ManagedArray* TypeArray(std::initializer_list<Type*> types)
{
    ManagedArray* array = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Type), static_cast<int32_t>(types.size()));
    auto** slots = static_cast<Type**>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(void*), 0));
    for (Type* type : types)
        *slots++ = type;
    return array;
}

// The event's own argument types, from the instance of the definition it derives from.
ManagedArray* ArgumentTypes(const void* event, int32_t definition, uint32_t count)
{
    ManagedClass* instance = GenericInstanceOf(event, definition);
    ManagedArray* array = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Type), static_cast<int32_t>(count));
    auto** slots = static_cast<Type**>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(void*), 0));
    for (uint32_t i = 0; i < count; ++i)
        slots[i] = TypeObjectOf(ArgumentClass(instance, i));
    return array;
}

MethodInfo* FindMatching(ManagedObject* target, ManagedString* name, ManagedArray* types)
{
    return VornaEngine::Events::VornaEventBase::FindMatchingMethod(target, name, types);
}

// A new call of the generic definition's instance over the event's arguments, through its
// (target, method) constructor, which the shared code of reference types runs for any instance.
template <typename Call, typename Construct>
EventCall* NewCallOf(const void* event, int32_t eventDefinition, int32_t callDefinition, Construct construct)
{
    auto* call = zentu::gen::Allocate<Call>(SiblingClass(GenericInstanceOf(event, eventDefinition), callDefinition));
    construct(call);
    return call;
}

// The argument array is the event's own, reused by every invocation; an invocation from inside a listener
// puts the outer invocation's argument back when it ends (or throws), so the outer one's later listeners
// get their own argument, not the inner one's.
void InvokeWithArgument(EventBase* self, ManagedArray* arguments, ManagedObject* argument)
{
    ManagedObject*& slot = Slots(arguments)[0];
    ManagedObject* outer = slot;
    slot = argument;
    try
    {
        Call_VornaEngine_Events_VornaEventBase_Invoke_ObjectArray(self, arguments);
    }
    catch (...)
    {
        slot = outer;
        throw;
    }
    slot = outer;
}

void SetTypeName(EventBase* self) { self->m_TypeName = Call_System_Object_GetType(self)->AssemblyQualifiedName(); }

} // namespace

// ---- VornaEventBase ----

void VornaEngine_Events_VornaEventBase_ctor(EventBase* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->callList = New_VornaEngine_Events_EventCallList();
    self->m_SerializedCallGroup = New_VornaEngine_Events_SerializedEventCallGroup();
    self->callsDirty = true;
    SetTypeName(self);
}

void VornaEngine_Events_VornaEventBase_OnBeforeSerialize(EventBase*, const ZentuMethod*) {}
void VornaEngine_Events_VornaEventBase_OnAfterDeserialize(EventBase* self, const ZentuMethod*)
{
    self->MarkSerializedCallsDirty();
    SetTypeName(self);
}

void VornaEngine_Events_VornaEventBase_MarkSerializedCallsDirty(EventBase* self, const ZentuMethod*)
{
    self->callList->ClearSerializedCalls();
    self->callsDirty = true;
}

void VornaEngine_Events_VornaEventBase_RebuildSerializedCallsIfDirty(EventBase* self, const ZentuMethod*)
{
    if (!self->callsDirty)
        return;
    self->m_SerializedCallGroup->AddValidCallsTo(self->callList, self);
    self->callsDirty = false;
}

void VornaEngine_Events_VornaEventBase_AddCall_VornaEngine_Events_EventCall(EventBase* self, EventCall* call_,
                                                                            const ZentuMethod*)
{
    self->callList->AddRuntimeCall(call_);
}

void VornaEngine_Events_VornaEventBase_RemoveListener_Object_System_Reflection_MethodInfo(EventBase* self,
                                                                                          ManagedObject* targetObj_,
                                                                                          MethodInfo* method_,
                                                                                          const ZentuMethod*)
{
    self->callList->RemoveRuntimeCalls(targetObj_, method_);
}

void VornaEngine_Events_VornaEventBase_Invoke_ObjectArray(EventBase* self, ManagedArray* parameters_,
                                                          const ZentuMethod*)
{
    self->RebuildSerializedCallsIfDirty();
    self->callList->Invoke(parameters_);
}

MethodInfo* VornaEngine_Events_VornaEventBase_ResolveMethod_VornaEngine_Events_SerializedEventCall(EventBase* self,
                                                                                                   Listener* call_,
                                                                                                   const ZentuMethod*)
{
    Listener* call = zentu::gen::NotNull(call_);
    return Call_VornaEngine_Events_VornaEventBase_ResolveMethod_String_Object_VornaEngine_Events_EventListenerMode_System_Type(
        self, call->m_MethodName, call->m_Target, call->m_Mode, ResolveArgumentType(call->m_Arguments));
}

MethodInfo*
VornaEngine_Events_VornaEventBase_ResolveMethod_String_Object_VornaEngine_Events_EventListenerMode_System_Type(
    EventBase* self, ManagedString* name_, ManagedObject* listener_, int32_t mode_, Type* argumentType_,
    const ZentuMethod*)
{
    switch (mode_)
    {
    case kEventDefined:
        return CallVirtual_VornaEngine_Events_VornaEventBase_ResolveMethodByName_String_Object(self, name_, listener_);
    case kNoArgument:
        return FindMatching(listener_, name_, TypeArray({}));
    case kObjectArgument:
        return FindMatching(
            listener_, name_,
            TypeArray({argumentType_ ? argumentType_ : TypeOfIndex(zentu::gen::kType_VornaEngine_Object)}));
    case kIntArgument:
        return FindMatching(listener_, name_, TypeArray({TypeOfIndex(zentu::gen::kType_System_Int32)}));
    case kFloatArgument:
        return FindMatching(listener_, name_, TypeArray({TypeOfIndex(zentu::gen::kType_System_Single)}));
    case kStringArgument:
        return FindMatching(listener_, name_, TypeArray({TypeOfIndex(zentu::gen::kType_System_String)}));
    case kBoolArgument:
        return FindMatching(listener_, name_, TypeArray({TypeOfIndex(zentu::gen::kType_System_Boolean)}));
    default:
        return nullptr;
    }
}

// The first class up from the object's own (System.Object not searched) with an instance method of
// exactly these parameter types whose parameters also agree with them by kind (primitive or not).
MethodInfo* VornaEngine_Events_VornaEventBase_FindMatchingMethod_Object_String_System_TypeArray(
    ManagedObject* obj_, ManagedString* functionName_, ManagedArray* argumentTypes_, const ZentuMethod*)
{
    Type* objectType = TypeOfIndex(zentu::gen::kType_System_Object);
    auto** wanted = static_cast<Type**>(zentu::vm::ZentuArrayGetElementAddress(argumentTypes_, sizeof(void*), 0));
    for (Type* type = Call_System_Object_GetType(reinterpret_cast<System::Object*>(zentu::gen::NotNull(obj_)));
         type && type != objectType; type = type->BaseType())
    {
        MethodInfo* method =
            Call_System_Type_GetMethod_String_System_Reflection_BindingFlags_System_Reflection_Binder_System_TypeArray_System_Reflection_ParameterModifierArray(
                type, functionName_, kInstanceMethods, nullptr, argumentTypes_, nullptr);
        if (!method)
            continue;
        ManagedArray* parameters = method->GetParameters();
        const uint32_t count = zentu::vm::ZentuArrayGetLength(parameters);
        auto** infos = static_cast<System::Reflection::ParameterInfo**>(
            zentu::vm::ZentuArrayGetElementAddress(parameters, sizeof(void*), 0));
        bool agree = true;
        for (uint32_t i = 0; i < count && agree; ++i)
            agree = infos[i]->ParameterType()->IsPrimitive() == wanted[i]->IsPrimitive();
        if (agree)
            return method;
    }
    return nullptr;
}

ManagedString* VornaEngine_Events_VornaEventBase_ToString(EventBase* self, const ZentuMethod*)
{
    ManagedString* text = System::String::Concat(Call_System_Object_ToString(self),
                                                 zentu::vm::ZentuStringNewFromCString(" of event type "));
    return System::String::Concat(text, Call_System_Object_GetType(self)->FullName());
}

// ---- VornaEvent ----

using Event0 = VornaEngine::Events::VornaEvent;

void VornaEngine_Events_VornaEvent_ctor(Event0* self, const ZentuMethod*)
{
    self->invokeArguments = NewObjectArray(0);
    Call_VornaEngine_Events_VornaEventBase_ctor(self);
}
MethodInfo* VornaEngine_Events_VornaEvent_ResolveMethodByName_String_Object(Event0*, ManagedString* name_,
                                                                            ManagedObject* targetObj_,
                                                                            const ZentuMethod*)
{
    return FindMatching(targetObj_, name_, TypeArray({}));
}
EventCall* VornaEngine_Events_VornaEvent_CreateCall_Object_System_Reflection_MethodInfo(Event0*, ManagedObject* target_,
                                                                                        MethodInfo* theFunction_,
                                                                                        const ZentuMethod*)
{
    return New_VornaEngine_Events_DelegateEventCall_Object_System_Reflection_MethodInfo(target_, theFunction_);
}
void VornaEngine_Events_VornaEvent_Invoke(Event0* self, const ZentuMethod*)
{
    Call_VornaEngine_Events_VornaEventBase_Invoke_ObjectArray(self, self->invokeArguments);
}

// ---- VornaEvent<T0>, one instance per line ----

#define VORNA_EVENT_1_BODIES(SUFFIX, T0)                                                                               \
    void VornaEngine_Events_VornaEvent_1_##SUFFIX##_ctor(VornaEngine_Events_VornaEvent_1_##SUFFIX##_t* self,           \
                                                         const ZentuMethod*)                                           \
    {                                                                                                                  \
        self->invokeArguments = NewObjectArray(1);                                                                     \
        Call_VornaEngine_Events_VornaEventBase_ctor(self);                                                             \
    }                                                                                                                  \
    MethodInfo* VornaEngine_Events_VornaEvent_1_##SUFFIX##_ResolveMethodByName_String_Object(                          \
        VornaEngine_Events_VornaEvent_1_##SUFFIX##_t* self, ManagedString* name_, ManagedObject* targetObj_,           \
        const ZentuMethod*)                                                                                            \
    {                                                                                                                  \
        return FindMatching(targetObj_, name_,                                                                         \
                            ArgumentTypes(self, zentu::gen::kTypeDef_VornaEngine_Events_VornaEvent_1, 1));             \
    }                                                                                                                  \
    EventCall* VornaEngine_Events_VornaEvent_1_##SUFFIX##_CreateCall_Object_System_Reflection_MethodInfo(              \
        VornaEngine_Events_VornaEvent_1_##SUFFIX##_t* self, ManagedObject* target_, MethodInfo* theFunction_,          \
        const ZentuMethod*)                                                                                            \
    {                                                                                                                  \
        return NewCallOf<VornaEngine_Events_DelegateEventCall_1_##SUFFIX##_t>(                                         \
            self, zentu::gen::kTypeDef_VornaEngine_Events_VornaEvent_1,                                                \
            zentu::gen::kTypeDef_VornaEngine_Events_DelegateEventCall_1,                                               \
            [&](VornaEngine_Events_DelegateEventCall_1_##SUFFIX##_t* call)                                             \
            {                                                                                                          \
                Call_VornaEngine_Events_DelegateEventCall_1_##SUFFIX##_ctor_Object_System_Reflection_MethodInfo(       \
                    call, target_, theFunction_);                                                                      \
            });                                                                                                        \
    }                                                                                                                  \
    void VornaEngine_Events_VornaEvent_1_##SUFFIX##_AddListener_VornaEngine_Events_VornaAction_1_T0(                   \
        VornaEngine_Events_VornaEvent_1_##SUFFIX##_t* self, VornaEngine_Events_VornaAction_1_##SUFFIX##_t* call_,      \
        const ZentuMethod*)                                                                                            \
    {                                                                                                                  \
        EventCall* call = NewCallOf<VornaEngine_Events_DelegateEventCall_1_##SUFFIX##_t>(                              \
            self, zentu::gen::kTypeDef_VornaEngine_Events_VornaEvent_1,                                                \
            zentu::gen::kTypeDef_VornaEngine_Events_DelegateEventCall_1,                                               \
            [&](VornaEngine_Events_DelegateEventCall_1_##SUFFIX##_t* made) {                                           \
                Call_VornaEngine_Events_DelegateEventCall_1_##SUFFIX##_ctor_VornaEngine_Events_VornaAction_1_T1(       \
                    made, call_);                                                                                      \
            });                                                                                                        \
        self->AddCall(call);                                                                                           \
    }                                                                                                                  \
    void VornaEngine_Events_VornaEvent_1_##SUFFIX##_RemoveListener_VornaEngine_Events_VornaAction_1_T0(                \
        VornaEngine_Events_VornaEvent_1_##SUFFIX##_t* self, VornaEngine_Events_VornaAction_1_##SUFFIX##_t* call_,      \
        const ZentuMethod*)                                                                                            \
    {                                                                                                                  \
        auto* d = reinterpret_cast<System::Delegate*>(call_);                                                          \
        Call_VornaEngine_Events_VornaEventBase_RemoveListener_Object_System_Reflection_MethodInfo(self, d->Target(),   \
                                                                                                  d->Method());        \
    }                                                                                                                  \
    void VornaEngine_Events_VornaEvent_1_##SUFFIX##_Invoke_T0(VornaEngine_Events_VornaEvent_1_##SUFFIX##_t* self,      \
                                                              T0 arg0_, const ZentuMethod*)                            \
    {                                                                                                                  \
        ManagedClass* instance = GenericInstanceOf(self, zentu::gen::kTypeDef_VornaEngine_Events_VornaEvent_1);        \
        InvokeWithArgument(self, self->invokeArguments, Boxed<T0>(arg0_, ArgumentClass(instance, 0)));                 \
    }

VORNA_EVENT_1_BODIES(Object, ManagedObject*)
VORNA_EVENT_1_BODIES(Single, float)
VORNA_EVENT_1_BODIES(Boolean, bool)
VORNA_EVENT_1_BODIES(VornaEngine_Vector2, VornaEngine::Vector2)
VORNA_EVENT_1_BODIES(VornaEngine_Color, VornaEngine::Color)

// ---- VornaEvent<T0, T1> to <T0, T1, T2, T3>, over reference types ----

#define VORNA_EVENT_N_BODIES(N, SUFFIX)                                                                                \
    void VornaEngine_Events_VornaEvent_##N##_##SUFFIX##_ctor(VornaEngine_Events_VornaEvent_##N##_##SUFFIX##_t* self,   \
                                                             const ZentuMethod*)                                       \
    {                                                                                                                  \
        self->invokeArguments = NewObjectArray(N);                                                                     \
        Call_VornaEngine_Events_VornaEventBase_ctor(self);                                                             \
    }                                                                                                                  \
    MethodInfo* VornaEngine_Events_VornaEvent_##N##_##SUFFIX##_ResolveMethodByName_String_Object(                      \
        VornaEngine_Events_VornaEvent_##N##_##SUFFIX##_t* self, ManagedString* name_, ManagedObject* targetObj_,       \
        const ZentuMethod*)                                                                                            \
    {                                                                                                                  \
        return FindMatching(targetObj_, name_,                                                                         \
                            ArgumentTypes(self, zentu::gen::kTypeDef_VornaEngine_Events_VornaEvent_##N, N));           \
    }                                                                                                                  \
    EventCall* VornaEngine_Events_VornaEvent_##N##_##SUFFIX##_CreateCall_Object_System_Reflection_MethodInfo(          \
        VornaEngine_Events_VornaEvent_##N##_##SUFFIX##_t* self, ManagedObject* target_, MethodInfo* theFunction_,      \
        const ZentuMethod*)                                                                                            \
    {                                                                                                                  \
        return NewCallOf<VornaEngine_Events_DelegateEventCall_##N##_##SUFFIX##_t>(                                     \
            self, zentu::gen::kTypeDef_VornaEngine_Events_VornaEvent_##N,                                              \
            zentu::gen::kTypeDef_VornaEngine_Events_DelegateEventCall_##N,                                             \
            [&](VornaEngine_Events_DelegateEventCall_##N##_##SUFFIX##_t* call)                                         \
            {                                                                                                          \
                Call_VornaEngine_Events_DelegateEventCall_##N##_##SUFFIX##_ctor_Object_System_Reflection_MethodInfo(   \
                    call, target_, theFunction_);                                                                      \
            });                                                                                                        \
    }

VORNA_EVENT_N_BODIES(2, Object_Object)
VORNA_EVENT_N_BODIES(3, Object_Object_Object)
VORNA_EVENT_N_BODIES(4, Object_Object_Object_Object)

// ---- VornaEvent runtime listeners: a delegate call wrapped around the action, removal by its target and method ----

void VornaEngine_Events_DelegateEventCall_ctor_VornaEngine_Events_VornaAction(
    VornaEngine::Events::DelegateEventCall* self, VornaEngine::Events::VornaAction* callback_, const ZentuMethod*)
{
    Call_VornaEngine_Events_EventCall_ctor(self);
    self->callDelegate =
        reinterpret_cast<VornaEngine::Events::VornaAction*>(System::Delegate::Combine(self->callDelegate, callback_));
}

void VornaEngine_Events_VornaEvent_AddListener_VornaEngine_Events_VornaAction(VornaEngine::Events::VornaEvent* self,
                                                                              VornaEngine::Events::VornaAction* call_,
                                                                              const ZentuMethod*)
{
    self->AddCall(New_VornaEngine_Events_DelegateEventCall_VornaEngine_Events_VornaAction(call_));
}

void VornaEngine_Events_VornaEvent_RemoveListener_VornaEngine_Events_VornaAction(
    VornaEngine::Events::VornaEvent* self, VornaEngine::Events::VornaAction* call_, const ZentuMethod*)
{
    auto* d = reinterpret_cast<System::Delegate*>(zentu::gen::NotNull(call_));
    Call_VornaEngine_Events_VornaEventBase_RemoveListener_Object_System_Reflection_MethodInfo(self, d->Target(),
                                                                                              d->Method());
}
