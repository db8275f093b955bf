// VornaEngine.Application's log callback: the engine hands each log entry to CallLogCallback, which
// passes it on to the script-side handler when one is set, on the thread that logged.
#include <atomic>

#include "VornaEngine.gen.h"
#include "scripts/corlib/DelegateBodies.h"

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using LogHandler = VornaEngine_Application_LogHandler_t;

namespace
{

// The handler is read as a volatile field: another thread may set it at any time.
LogHandler* ReadHandler() { return std::atomic_ref<LogHandler*>(Statics_VornaEngine_Application()->logHandler).load(); }

} // namespace

void VornaEngine_Application_CallLogCallback_String_String_VornaEngine_LogMessageType(ManagedString* logString_,
                                                                                      ManagedString* stackTrace_,
                                                                                      int32_t type_, const ZentuMethod*)
{
    if (ReadHandler() == nullptr)
        return;
    if (LogHandler* handler = ReadHandler())
        Call_VornaEngine_Application_LogHandler_Invoke_String_String_VornaEngine_LogMessageType(handler, logString_,
                                                                                                stackTrace_, type_);
}

ZENTU_DELEGATE_CTOR(VornaEngine_Application_LogHandler)

// The older handlers of a combined chain first, then this one.
void VornaEngine_Application_LogHandler_Invoke_String_String_VornaEngine_LogMessageType(
    LogHandler* self, ManagedString* condition_, ManagedString* stackTrace_, int32_t type_, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), condition_, stackTrace_, type_);
}
