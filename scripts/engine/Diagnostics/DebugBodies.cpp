// VornaEngine.Debug: the three log levels and exception logging, forwarded to the engine's log call.
//
// Rules kept: logging and traces are built over the class library as it is: its `System.Exception` has only its
// fields, so the bodies read `message` and `inner_exception` and build a trace's text from the frames the runtime
// records.
#include "scripts/engine/Diagnostics/DiagnosticsText.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Object = VornaEngine::Object;

namespace
{

constexpr int32_t kLevelLog = 0;
constexpr int32_t kLevelWarning = 1;
constexpr int32_t kLevelError = 2;
// Logged by Log and LogError for a null message.
constexpr const char* kNullMessage = "Null";

void Log(int32_t level, ManagedString* text, Object* context)
{
    VornaEngine::Debug::Internal_Log(level, text, context);
}

// The message's own text; a null message raises NullReferenceException.
ManagedString* TextOf(ManagedObject* message)
{
    return static_cast<System::Object*>(zentu::gen::NotNull(message))->ToString();
}
ManagedString* TextOrNull(ManagedObject* message)
{
    return message == nullptr ? engine::diagnostics::Text(kNullMessage) : TextOf(message);
}

} // namespace

void VornaEngine_Debug_ctor(VornaEngine::Debug* self, const ZentuMethod*) { Call_System_Object_ctor(self); }

void VornaEngine_Debug_Log_Object(ManagedObject* message_, const ZentuMethod*)
{
    Log(kLevelLog, TextOrNull(message_), nullptr);
}
void VornaEngine_Debug_LogWarning_Object(ManagedObject* message_, const ZentuMethod*)
{
    Log(kLevelWarning, TextOf(message_), nullptr);
}
void VornaEngine_Debug_LogError_Object(ManagedObject* message_, const ZentuMethod*)
{
    Log(kLevelError, TextOrNull(message_), nullptr);
}
void VornaEngine_Debug_LogWarning_Object_VornaEngine_Object(ManagedObject* message_, Object* context_,
                                                            const ZentuMethod*)
{
    Log(kLevelWarning, TextOf(message_), context_);
}
void VornaEngine_Debug_LogError_Object_VornaEngine_Object(ManagedObject* message_, Object* context_, const ZentuMethod*)
{
    Log(kLevelError, TextOf(message_), context_);
}
void VornaEngine_Debug_LogException_System_Exception(System::Exception* exception_, const ZentuMethod*)
{
    VornaEngine::Debug::Internal_LogException(exception_, nullptr);
}
void VornaEngine_Debug_LogException_System_Exception_VornaEngine_Object(System::Exception* exception_, Object* context_,
                                                                        const ZentuMethod*)
{
    VornaEngine::Debug::Internal_LogException(exception_, context_);
}

// Start, end and colour by reference; no duration, depth-tested.
void VornaEngine_Debug_DrawLine_VornaEngine_Vector3_VornaEngine_Vector3_VornaEngine_Color(VornaEngine::Vector3 start_,
                                                                                          VornaEngine::Vector3 end_,
                                                                                          VornaEngine::Color color_,
                                                                                          const ZentuMethod*)
{
    VornaEngine::Debug::INTERNAL_CALL_DrawLine(&start_, &end_, &color_, 0.0f, true);
}
