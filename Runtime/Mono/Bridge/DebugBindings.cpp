// Natives of VornaEngine.Debug and VornaEngine.UnhandledExceptionHandler: script messages and
// exceptions to the engine's log call, the debug-build flag, and the end of the process when an
// exception escapes the main thread's managed code.
#include <cstdlib>

#include "Runtime/Log/Log.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ScriptApiTypes.h"
#include "Runtime/Mono/Bridge/ScriptingInvocation.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Threads/Thread.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Api.h"

using zentu::vm::ManagedString;

struct System_Exception_t;
struct VornaEngine_Color_t;

namespace
{

// Script messages (0x4000: no source line of their own) at the three levels.
constexpr uint32_t kScriptLogMode = LogModeNoSourceLine | LogModeScriptInfo;
constexpr uint32_t kScriptWarningMode = LogModeNoSourceLine | LogModeWarning;
constexpr uint32_t kScriptErrorMode = LogModeNoSourceLine | LogModeScriptError;

// Script messages are logged at this unit's own location.
constexpr const char* kBindingFile = "Runtime/Mono/Bridge/DebugBindings.cpp";

uint32_t ModeForLevel(int32_t level)
{
    switch (level)
    {
    case 0:
        return kScriptLogMode;
    case 1:
        return kScriptWarningMode;
    default:
        return kScriptErrorMode;
    }
}

} // namespace

namespace zentu::icall
{

void VornaEngine_Debug_Internal_Log_Int32_String_VornaEngine_Object(int32_t level_, ManagedString* msg_,
                                                                    VornaEngine_Object_t* obj_)
{
    const std::string text = msg_ ? zentu::utils::ZentuUtf16ToUtf8(zentu::vm::ZentuApiStringChars(msg_),
                                                                   zentu::vm::ZentuApiStringLength(msg_))
                                  : std::string();
    LogMessage(text.c_str(), 0, kBindingFile, __LINE__, ModeForLevel(level_),
               ScriptingObjectToInstanceID(reinterpret_cast<ScriptingObjectPtr>(obj_)));
}

void VornaEngine_Debug_Internal_LogException_System_Exception_VornaEngine_Object(System_Exception_t* exception_,
                                                                                 VornaEngine_Object_t* obj_)
{
    LogManagedException(reinterpret_cast<ScriptingObjectPtr>(exception_),
                        ScriptingObjectToInstanceID(reinterpret_cast<ScriptingObjectPtr>(obj_)), "");
}

// Draws nothing: the player has no debug-line renderer.
void VornaEngine_Debug_INTERNAL_CALL_DrawLine_VornaEngine_Vector3Ref_VornaEngine_Vector3Ref_VornaEngine_ColorRef_Single_Boolean(
    VornaEngine_Vector3_t*, VornaEngine_Vector3_t*, VornaEngine_Color_t*, float, bool)
{
}

bool VornaEngine_Debug_get_isDebugBuild()
{
    const BuildSettings* settings = GetBuildSettings();
    return settings != nullptr && settings->isDebugBuild;
}

// Only an exception that escaped the main thread ends the process; other threads simply end.
void VornaEngine_UnhandledExceptionHandler_NativeUnhandledExceptionHandler()
{
    if (Thread::CurrentThreadIsMainThread())
        std::_Exit(1);
}

} // namespace zentu::icall
