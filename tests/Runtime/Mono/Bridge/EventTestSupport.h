// What the engine events' tests share: listener components (Scripts.EventListener) on game objects, their
// methods and delegates by name, serialized listeners added to an event, and the calls the listeners made.
#pragma once

#include <initializer_list>
#include <string>

#include "ScriptFixtures.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Reflection.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"
#include "tests/support/ManagedExceptions.h"

class EventTest : public ScriptComponentTest
{
public:
    using Listener = Scripts_EventListener_t;
    using EventBase = VornaEngine_Events_VornaEventBase_t;
    using StringEvent = VornaEngine_Events_VornaEvent_1_String_t;
    using StringAction = VornaEngine_Events_VornaAction_1_String_t;
    using SerializedCall = VornaEngine_Events_SerializedEventCall_t;
    using MethodInfo = System_Reflection_MethodInfo_t;

protected:
    // Instance and static methods, public and non-public, of the class and its bases.
    static constexpr int32_t kAllMethods = 4 | 8 | 16 | 32;

    // A new game object with one listener component; its managed script object.
    Listener* NewListener(MonoBehaviour** component = nullptr)
    {
        MonoBehaviour* behaviour = AddScript(NewGameObject(), "EventListener");
        if (component)
            *component = behaviour;
        return reinterpret_cast<Listener*>(behaviour->GetInstance());
    }

    static zentu::vm::ManagedString* S(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }
    static zentu::vm::ManagedObject* O(void* object) { return static_cast<zentu::vm::ManagedObject*>(object); }
    static System_Type_t* TypeOfIndex(int32_t typeIndex)
    {
        return reinterpret_cast<System_Type_t*>(
            zentu::vm::ZentuReflectionGetTypeObject(zentu::vm::ZentuTypeFromIndex(typeIndex)->byvalType));
    }
    // The listener's method of that name (not overloaded).
    static MethodInfo* ListenerMethod(const char* name)
    {
        return Call_System_Type_GetMethod_String_System_Reflection_BindingFlags(
            TypeOfIndex(zentu::gen::kType_Scripts_EventListener), S(name), kAllMethods);
    }
    // A delegate of the given type over the listener's method (a null target for a static method).
    template <typename D>
    static D* Delegate(int32_t delegateType, void* target, const char* method)
    {
        return reinterpret_cast<D*>(Call_System_Delegate_CreateDelegate_System_Type_Object_System_Reflection_MethodInfo(
            TypeOfIndex(delegateType), O(target), ListenerMethod(method)));
    }
    static StringAction* StringListener(void* target, const char* method)
    {
        return Delegate<StringAction>(zentu::gen::kType_VornaEngine_Events_VornaAction_1_String, target, method);
    }

    // A serialized listener appended to the event's group; its arguments stay as the constructor made them.
    static SerializedCall* Listen(EventBase* event, void* target, const char* method, int32_t mode)
    {
        SerializedCall* call = New_VornaEngine_Events_SerializedEventCall();
        call->m_Target = static_cast<VornaEngine_Object_t*>(target);
        call->m_MethodName = method ? S(method) : nullptr;
        call->m_Mode = mode;
        Call_System_Collections_Generic_List_1_Object_Add_T(
            reinterpret_cast<System_Collections_Generic_List_1_Object_t*>(event->m_SerializedCallGroup->m_Calls),
            O(call));
        return call;
    }

    static zentu::vm::ManagedArray* Objects(std::initializer_list<zentu::vm::ManagedObject*> items)
    {
        zentu::vm::ManagedArray* array = zentu::vm::ZentuArrayNewFromElementClass(
            zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Object), static_cast<int32_t>(items.size()));
        auto** slots =
            static_cast<zentu::vm::ManagedObject**>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(void*), 0));
        for (zentu::vm::ManagedObject* item : items)
            *slots++ = item;
        return array;
    }

    static void Invoke(StringEvent* event, const char* text)
    {
        Call_VornaEngine_Events_VornaEvent_1_String_Invoke_T0(event, S(text));
    }
    static std::string Text(zentu::vm::ManagedString* s)
    {
        return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string("<null>");
    }
    // "<class>: <message>" of what the call raised; empty when it returned.
    template <typename F>
    static std::string Raised(F f)
    {
        return test_support::RaisedBy(f);
    }
};
