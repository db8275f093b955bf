// Hand-written method bodies of the class library, on the generated structs.
#include "mscorlib.Types.gen.h"
#include "libzentu/vm/Class.h"

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

// Most of these bodies only store or read fields of the generated structs. The exception is one
// delegate type, whose constructor records the target, the method record and the code pointer that
// Invoke later needs to call the handlers of a chain. A handler's call form, with or without a
// leading target, is chosen at that time from the stored target.
void System_Exception_ctor(System_Exception_t* self, const ZentuMethod*)
{
    // The constant's top bit is set, so it is written as unsigned and cast; the signed field then
    // holds a negative number.
    self->hresult = static_cast<int32_t>(0x80131500u);
}

void System_EventArgs_ctor(System_EventArgs_t*, const ZentuMethod*) {}

void System_UnhandledExceptionEventArgs_ctor_Object_Boolean(System_UnhandledExceptionEventArgs_t* self,
                                                            zentu::vm::ManagedObject* exception_, bool isTerminating_,
                                                            const ZentuMethod*)
{
    self->m_ExceptionObject = exception_;
    self->m_IsTerminating = isTerminating_;
}

zentu::vm::ManagedObject*
System_UnhandledExceptionEventArgs_get_ExceptionObject(System_UnhandledExceptionEventArgs_t* self, const ZentuMethod*)
{
    return self->m_ExceptionObject;
}

bool System_UnhandledExceptionEventArgs_get_IsTerminating(System_UnhandledExceptionEventArgs_t* self,
                                                          const ZentuMethod*)
{
    return self->m_IsTerminating;
}

// The delegate's target and method record; the code pointer is the method's.
void System_UnhandledExceptionEventHandler_ctor_Object_IntPtr(System_UnhandledExceptionEventHandler_t* self,
                                                              zentu::vm::ManagedObject* object_, intptr_t method_,
                                                              const ZentuMethod*)
{
    // The IntPtr carries the address of a method record, not of code. Zero leaves method_ptr at 0,
    // and Invoke then skips this handler.
    const auto* target = reinterpret_cast<const ZentuMethod*>(method_);
    self->m_target = object_;
    self->method_ = method_;
    self->method_ptr = target ? reinterpret_cast<intptr_t>(target->methodPointer) : 0;
}

// Earlier handlers of the chain first, then this one: instance methods get the target first.
void System_UnhandledExceptionEventHandler_Invoke_Object_System_UnhandledExceptionEventArgs(
    System_UnhandledExceptionEventHandler_t* self, zentu::vm::ManagedObject* sender_,
    System_UnhandledExceptionEventArgs_t* e_, const ZentuMethod* method)
{
    // The recursion reaches the oldest handler before anything runs. If C links to B and B to A,
    // invoking C runs A, B, C, and an exception from A keeps B and C from running.
    if (self->prev)
        System_UnhandledExceptionEventHandler_Invoke_Object_System_UnhandledExceptionEventArgs(
            reinterpret_cast<System_UnhandledExceptionEventHandler_t*>(self->prev), sender_, e_, method);
    const auto* target = reinterpret_cast<const ZentuMethod*>(self->method_);
    // Tested after the chain, so a delegate without code still lets the earlier handlers run.
    if (!self->method_ptr)
        return;
    // The cast has to match the method's own signature, since nothing checks it at the call. The
    // method record goes last in both forms.
    if (self->m_target)
    {
        using Instance = void (*)(zentu::vm::ManagedObject*, zentu::vm::ManagedObject*,
                                  System_UnhandledExceptionEventArgs_t*, const ZentuMethod*);
        reinterpret_cast<Instance>(self->method_ptr)(self->m_target, sender_, e_, target);
    }
    else
    {
        using Static = void (*)(zentu::vm::ManagedObject*, System_UnhandledExceptionEventArgs_t*, const ZentuMethod*);
        reinterpret_cast<Static>(self->method_ptr)(sender_, e_, target);
    }
}

// ---- System.Array ----

int32_t System_Array_get_Length(System_Array_t* self, const ZentuMethod*)
{
    return static_cast<int32_t>(reinterpret_cast<zentu::vm::ManagedArray*>(self)->length);
}
