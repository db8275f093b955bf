// VornaEngine.UnhandledExceptionHandler: subscribed to the domain's unhandled-exception event; logs
// the exception that escaped a managed thread with each of its inner exceptions, then tells the engine.
#include "scripts/engine/Diagnostics/DiagnosticsText.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using namespace engine::diagnostics;

namespace
{

// Titles only the first line of a chain. For an exception A whose inner one is B, the log shows
// "Unhandled Exception: " with A's text, then "Inner Exception: " with B's.
constexpr const char* kUnhandledTitle = "Unhandled Exception: ";
constexpr const char* kInnerTitle = "Inner Exception: ";

} // namespace

void VornaEngine_UnhandledExceptionHandler_ctor(VornaEngine::UnhandledExceptionHandler* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
}

void VornaEngine_UnhandledExceptionHandler_RegisterUECatcher(const ZentuMethod*)
{
    System::AppDomain* domain = zentu::gen::NotNull(System::AppDomain::CurrentDomain());
    // The handler is looked up by token, and its method record's address becomes the delegate's
    // function pointer.
    const ZentuMethod* handler = zentu::vm::ZentuMethodFromToken(
        zentu::gen::
            kToken_VornaEngine_UnhandledExceptionHandler_HandleUnhandledException_Object_System_UnhandledExceptionEventArgs);
    // The target is null because the handler takes only a sender and the event arguments, with no
    // instance.
    auto* catcher =
        New_System_UnhandledExceptionEventHandler_Object_IntPtr(nullptr, reinterpret_cast<intptr_t>(handler));
    // The event's add: the catcher joins whatever handlers the domain already has.
    domain->UnhandledException = Cast_System_UnhandledExceptionEventHandler(
        System::Delegate::Combine(domain->UnhandledException, reinterpret_cast<System::Delegate*>(catcher)));
}

void VornaEngine_UnhandledExceptionHandler_HandleUnhandledException_Object_System_UnhandledExceptionEventArgs(
    ManagedObject*, System::UnhandledExceptionEventArgs* args_, const ZentuMethod*)
{
    ManagedObject* thrown = args_->ExceptionObject();
    // A thrown object that is not an exception is not logged, but the engine is still told below.
    if (auto* exception = IsInst_System_Exception(thrown))
        VornaEngine::UnhandledExceptionHandler::LogExceptionChain(Text(kUnhandledTitle), exception);
    VornaEngine::UnhandledExceptionHandler::NativeUnhandledExceptionHandler();
}

// Needs a non-null exception, as its text is read before any test. The type test in the handler
// ensures that.
void VornaEngine_UnhandledExceptionHandler_LogExceptionChain_String_System_Exception(ManagedString* title_,
                                                                                     System::Exception* e_,
                                                                                     const ZentuMethod*)
{
    for (;;)
    {
        ManagedString* text = e_->ToString();
        Call_VornaEngine_Debug_LogError_Object(reinterpret_cast<ManagedObject*>(Concat({title_, text})));
        // Tested after logging, so an exception without an inner one still gets its line.
        if (e_->inner_exception == nullptr)
            return;
        e_ = e_->inner_exception;
        title_ = Text(kInnerTitle);
    }
}
