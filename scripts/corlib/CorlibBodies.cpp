// Hand-written method bodies of the class library, on the generated structs.
#include "mscorlib.gen.h"
#include "libzentu/vm/Class.h"

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

void System_Exception_ctor(System_Exception_t* __this, const ZentuMethod*) { __this->hresult = static_cast<int32_t>(0x80131500u); }

void System_EventArgs_ctor(System_EventArgs_t*, const ZentuMethod*) {}

void System_UnhandledExceptionEventArgs_ctor(System_UnhandledExceptionEventArgs_t* __this, zentu::vm::ManagedObject* exception_,
                                             bool isTerminating_, const ZentuMethod*)
{
    __this->m_ExceptionObject = exception_;
    __this->m_IsTerminating = isTerminating_;
}

zentu::vm::ManagedObject* System_UnhandledExceptionEventArgs_get_ExceptionObject(System_UnhandledExceptionEventArgs_t* __this, const ZentuMethod*)
{
    return __this->m_ExceptionObject;
}

bool System_UnhandledExceptionEventArgs_get_IsTerminating(System_UnhandledExceptionEventArgs_t* __this, const ZentuMethod*)
{
    return __this->m_IsTerminating;
}

// The delegate's target and method record; the code pointer is the method's.
void System_UnhandledExceptionEventHandler_ctor(System_UnhandledExceptionEventHandler_t* __this, zentu::vm::ManagedObject* object_,
                                                intptr_t method_, const ZentuMethod*)
{
    const auto* target = reinterpret_cast<const ZentuMethod*>(method_);
    __this->m_target = object_;
    __this->method_ = method_;
    __this->method_ptr = target ? reinterpret_cast<intptr_t>(target->methodPointer) : 0;
}

// Earlier handlers of the chain first, then this one: instance methods get the target first.
void System_UnhandledExceptionEventHandler_Invoke(System_UnhandledExceptionEventHandler_t* __this, zentu::vm::ManagedObject* sender_,
                                                  System_UnhandledExceptionEventArgs_t* e_, const ZentuMethod* method)
{
    if (__this->prev)
        System_UnhandledExceptionEventHandler_Invoke(reinterpret_cast<System_UnhandledExceptionEventHandler_t*>(__this->prev), sender_, e_, method);
    const auto* target = reinterpret_cast<const ZentuMethod*>(__this->method_);
    if (!__this->method_ptr)
        return;
    if (__this->m_target) {
        using Instance = void (*)(zentu::vm::ManagedObject*, zentu::vm::ManagedObject*, System_UnhandledExceptionEventArgs_t*, const ZentuMethod*);
        reinterpret_cast<Instance>(__this->method_ptr)(__this->m_target, sender_, e_, target);
    } else {
        using Static = void (*)(zentu::vm::ManagedObject*, System_UnhandledExceptionEventArgs_t*, const ZentuMethod*);
        reinterpret_cast<Static>(__this->method_ptr)(sender_, e_, target);
    }
}

// ---- System.Array ----

int32_t System_Array_get_Length(System_Array_t* __this, const ZentuMethod*)
{
    return static_cast<int32_t>(reinterpret_cast<zentu::vm::ManagedArray*>(__this)->length);
}
