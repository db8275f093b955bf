// EventCallList: an event's serialized and runtime calls and the scratch list of an invocation.
#include "scripts/engine/Events/EventSupport.h"

using namespace engine::events;
using zentu::vm::ZentuMethod;
using CallList = VornaEngine::Events::EventCallList;
using Calls = System_Collections_Generic_List_1_VornaEngine_Events_EventCall_t;

namespace
{

// The lists are List<EventCall>, run through the helpers of the shared List<object> code (EventSupport.h
// says why there is no instance line for them).
using SharedList = System_Collections_Generic_List_1_Object_t;
SharedList* Shared(Calls* calls) { return reinterpret_cast<SharedList*>(calls); }

Calls* NewCalls()
{
    auto* calls = zentu::gen::Allocate<Calls>(zentu::vm::ZentuTypeFromIndex(
        zentu::gen::kType_System_Collections_Generic_List_1_VornaEngine_Events_EventCall));
    Call_System_Collections_Generic_List_1_Object_ctor(Shared(calls));
    return calls;
}
int32_t Count(Calls* calls) { return Call_System_Collections_Generic_List_1_Object_get_Count(Shared(calls)); }
EventCall* At(Calls* calls, int32_t i)
{
    return reinterpret_cast<EventCall*>(Call_System_Collections_Generic_List_1_Object_get_Item_Int32(Shared(calls), i));
}
void Add(Calls* calls, EventCall* call) { Call_System_Collections_Generic_List_1_Object_Add_T(Shared(calls), call); }
void RemoveAt(Calls* calls, int32_t i)
{
    Call_System_Collections_Generic_List_1_Object_RemoveAt_Int32(Shared(calls), i);
}
void Append(Calls* to, Calls* from)
{
    const int32_t n = Count(from);
    for (int32_t i = 0; i < n; ++i)
        Add(to, At(from, i));
}
// Drops the entries from `start` on, from the end, so the list keeps its storage.
void TruncateTo(Calls* calls, int32_t start)
{
    for (int32_t i = Count(calls); i-- > start;)
        RemoveAt(calls, i);
}

} // namespace

void VornaEngine_Events_EventCallList_ctor(CallList* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->serializedCalls = NewCalls();
    self->runtimeCalls = NewCalls();
    self->executingCalls = NewCalls();
}

void VornaEngine_Events_EventCallList_AddSerializedCall_VornaEngine_Events_EventCall(CallList* self, EventCall* call_,
                                                                                     const ZentuMethod*)
{
    Add(self->serializedCalls, call_);
}

void VornaEngine_Events_EventCallList_AddRuntimeCall_VornaEngine_Events_EventCall(CallList* self, EventCall* call_,
                                                                                  const ZentuMethod*)
{
    Add(self->runtimeCalls, call_);
}

// Each runtime call is asked once, in order; those that match go (a call object added twice goes twice).
void VornaEngine_Events_EventCallList_RemoveRuntimeCalls_Object_System_Reflection_MethodInfo(CallList* self,
                                                                                             ManagedObject* targetObj_,
                                                                                             MethodInfo* method_,
                                                                                             const ZentuMethod*)
{
    Calls* calls = self->runtimeCalls;
    for (int32_t i = 0; i < Count(calls);)
    {
        if (CallVirtual_VornaEngine_Events_EventCall_Matches_Object_System_Reflection_MethodInfo(At(calls, i),
                                                                                                 targetObj_, method_))
            RemoveAt(calls, i);
        else
            ++i;
    }
}

void VornaEngine_Events_EventCallList_ClearSerializedCalls(CallList* self, const ZentuMethod*)
{
    Call_System_Collections_Generic_List_1_Object_Clear(Shared(self->serializedCalls));
}

// The invocation appends its calls to the scratch list and walks only what it appended (calls added
// meanwhile by a listener wait for the next invocation), then drops them again, also when a listener
// throws. So an invocation from inside a listener runs every call once and hands the outer walk back its
// own entries, and a throwing listener leaves nothing behind for the next invocation to run again.
void VornaEngine_Events_EventCallList_Invoke_ObjectArray(CallList* self, ManagedArray* parameters_, const ZentuMethod*)
{
    Calls* executing = self->executingCalls;
    const int32_t start = Count(executing);
    Append(executing, self->serializedCalls);
    Append(executing, self->runtimeCalls);
    try
    {
        for (int32_t i = start; i < Count(executing); ++i)
            CallVirtual_VornaEngine_Events_EventCall_Invoke_ObjectArray(At(executing, i), parameters_);
    }
    catch (...)
    {
        TruncateTo(executing, start);
        throw;
    }
    TruncateTo(executing, start);
}
