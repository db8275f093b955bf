// VornaEngine.UnhandledExceptionHandler: subscribed to the domain's unhandled-exception event; logs
// the exception that escaped a managed thread with each of its inner exceptions, then tells the engine.
#include "scripts/engine/Diagnostics/DiagnosticsText.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using namespace engine::diagnostics;

namespace
{

constexpr const char* kUnhandledTitle = "Unhandled Exception: ";
constexpr const char* kInnerTitle = "Inner Exception: ";

} // namespace

void VornaEngine_UnhandledExceptionHandler_ctor(VornaEngine_UnhandledExceptionHandler_t* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
}

void VornaEngine_UnhandledExceptionHandler_RegisterUECatcher(const ZentuMethod*)
{
    System_AppDomain_t* domain = zentu::gen::NotNull(Call_System_AppDomain_get_CurrentDomain());
    const ZentuMethod* handler = zentu::vm::ZentuMethodFromToken(
        zentu::gen::
            kToken_VornaEngine_UnhandledExceptionHandler_HandleUnhandledException_Object_System_UnhandledExceptionEventArgs);
    auto* catcher =
        New_System_UnhandledExceptionEventHandler_Object_IntPtr(nullptr, reinterpret_cast<intptr_t>(handler));
    // The event's add: the catcher joins whatever handlers the domain already has.
    domain->UnhandledException =
        Cast_System_UnhandledExceptionEventHandler(Call_System_Delegate_Combine_System_Delegate_System_Delegate(
            reinterpret_cast<System_Delegate_t*>(domain->UnhandledException),
            reinterpret_cast<System_Delegate_t*>(catcher)));
}

void VornaEngine_UnhandledExceptionHandler_HandleUnhandledException_Object_System_UnhandledExceptionEventArgs(
    ManagedObject*, System_UnhandledExceptionEventArgs_t* args_, const ZentuMethod*)
{
    ManagedObject* thrown = Call_System_UnhandledExceptionEventArgs_get_ExceptionObject(args_);
    if (auto* exception = IsInst_System_Exception(thrown))
        Call_VornaEngine_UnhandledExceptionHandler_LogExceptionChain_String_System_Exception(Text(kUnhandledTitle),
                                                                                             exception);
    Call_VornaEngine_UnhandledExceptionHandler_NativeUnhandledExceptionHandler();
}

void VornaEngine_UnhandledExceptionHandler_LogExceptionChain_String_System_Exception(ManagedString* title_,
                                                                                     System_Exception_t* e_,
                                                                                     const ZentuMethod*)
{
    for (;;)
    {
        ManagedString* text = CallVirtual_System_Object_ToString(zentu::gen::NotNull(e_));
        Call_VornaEngine_Debug_LogError_Object(reinterpret_cast<ManagedObject*>(Concat({title_, text})));
        if (e_->inner_exception == nullptr)
            return;
        e_ = e_->inner_exception;
        title_ = Text(kInnerTitle);
    }
}
