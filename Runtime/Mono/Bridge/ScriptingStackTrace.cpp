/*
 * Attaches managed stack traces to log entries and passes the entries on to the scripts.
 * ExtractStackTraceLogHook drives the work: on the main thread it has ExtractManagedStackTrace
 * fetch the raw trace and ScriptingPostprocessStackTrace turn it into the processed one, then
 * ScriptingForwardToLogCallback hands over message and processed trace. Exceptions from the
 * managed calls come back in a local variable and are reported here instead of reaching the code
 * that logged.
 */
#include "Runtime/Mono/Bridge/ScriptingStackTrace.h"

#include <cstdio>

#include "Runtime/Log/Log.h"
#include "Runtime/Mono/Bridge/ScriptingInvocation.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "Runtime/Threads/Thread.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Invoke.h"

using namespace zentu::vm;

namespace
{

constexpr uint32_t kLogModeNoStackTrace = 0x40000;
constexpr uint32_t kLogModeNoFileLine = 0x4000;

} // namespace

void ScriptingPostprocessStackTrace(const std::string& raw, std::string& processed)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    const CommonScriptingClasses* classes = manager ? &manager->GetCommonClasses() : nullptr;
    static bool projectFolderSet = false;
    // While the manager or the method is still missing the flag stays false, so a later call tries
    // again.
    if (!projectFolderSet && classes && !classes->stackTraceUtility_SetProjectFolder.IsNull())
    {
        // Set before the call, so a failure is not retried, and an entry logged for that failure
        // cannot start the same call again if it comes back here.
        projectFolderSet = true;
        void* arguments[] = {ZentuApiStringNew("ZENTUTOBEIMPLEMENTED")};
        ManagedObject* thrown = nullptr;
        ZentuRuntimeInvoke(classes->stackTraceUtility_SetProjectFolder.method, nullptr, arguments, &thrown);
        if (thrown != nullptr)
            LogManagedException(thrown, 0);
    }
    if (classes == nullptr || classes->postprocessStacktrace.IsNull())
    {
        processed = raw;
        return;
    }
    bool full = true;
    // The string is passed as the object itself, the bool by its address, so the local must live
    // until the call returns.
    void* arguments[] = {ZentuApiStringNew(raw.c_str()), &full};
    ManagedObject* thrown = nullptr;
    ManagedObject* result = ZentuRuntimeInvoke(classes->postprocessStacktrace.method, nullptr, arguments, &thrown);
    if (thrown != nullptr)
    {
        LogToConsole("Failed to postprocess stacktrace\n");
        return;
    }
    processed = ScriptingStringToUTF8(result);
}

namespace
{

// The kinds of Application.LogMessageType, as the script API numbers them.
enum ScriptLogMessageType : int32_t
{
    kScriptLogError = 0,
    kScriptLogAssert = 1,
    kScriptLogWarning = 2,
    kScriptLogLog = 3,
    kScriptLogException = 4,
};

int32_t LogMessageTypeForMode(uint32_t mode)
{
    // A mode can carry several bits, so the order decides: exception and error bits together give
    // 4, not 0. With none of the tested bits the entry is a plain log, 3.
    if (mode & LogModeException)
        return kScriptLogException;
    if (mode & (LogModeError | LogModeFatal | LogModeScriptError | LogModeScriptBindingError))
        return kScriptLogError;
    if (mode & LogModeAssert)
        return kScriptLogAssert;
    if (mode & LogModeWarning)
        return kScriptLogWarning;
    return kScriptLogLog;
}

// Set while this thread is inside the script-side log callback: what the handler logs itself is
// printed but not handed back to it.
thread_local bool tInLogCallback = false;

void ExtractManagedStackTrace(std::string& processedStackTrace, std::string& stackTrace, const std::string& file,
                              int line, uint32_t mode)
{
    ScriptingClassRecord utility = ScriptingFindClass("VornaEngine.dll", "VornaEngine", "StackTraceUtility");
    ScriptingMethod extract = ScriptingFindMethod(utility, "ExtractStackTrace", 0, 0);
    if (utility == nullptr || extract.IsNull())
        return;
    ManagedObject* thrown = nullptr;
    ManagedObject* result = ZentuRuntimeInvoke(extract.method, nullptr, nullptr, &thrown);
    if (thrown != nullptr)
    {
        LogToConsole("Failed to extract zentu stacktrace from Log message\n");
        return;
    }
    std::string raw = ScriptingStringToUTF8(result);
    // Without managed frames both output strings keep what the caller put in them, and no origin
    // line is added.
    if (raw.empty())
        return;
    if ((mode & kLogModeNoFileLine) == 0)
    {
        char origin[1024];
        std::snprintf(origin, sizeof origin, "\n[%s line %d]", file.c_str(), line);
        raw += origin;
    }
    // The raw trace is stored first, origin line included, so it survives even when the
    // post-processing throws.
    stackTrace = raw;
    ScriptingPostprocessStackTrace(raw, processedStackTrace);
}

} // namespace

void ScriptingForwardToLogCallback(const char* message, const std::string& stackTrace, uint32_t mode)
{
    // The strings below are managed objects and the callback is managed code, so a thread not
    // attached to the runtime has to leave here.
    if (tInLogCallback || ZentuApiThreadCurrent() == nullptr)
        return;
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr || manager->GetCommonClasses().callLogCallback.IsNull())
        return;
    tInLogCallback = true;
    int32_t type = LogMessageTypeForMode(mode);
    void* arguments[] = {ZentuApiStringNew(message ? message : ""), ZentuApiStringNew(stackTrace.c_str()), &type};
    ManagedObject* thrown = nullptr;
    ZentuRuntimeInvoke(manager->GetCommonClasses().callLogCallback.method, nullptr, arguments, &thrown);
    // Reached after a throwing handler too, since its exception is returned in the local above.
    // Left set, the flag would silence the callback on this thread for good.
    tInLogCallback = false;
    if (thrown != nullptr)
        LogToConsole("Failed to hand a log message to the script log callback\n");
}

void ExtractStackTraceLogHook(const char* message, std::string& processedStackTrace, std::string& stackTrace, int,
                              std::string& file, int& line, uint32_t mode, int)
{
    if (ZentuApiThreadCurrent() == nullptr)
        return;
    // Other threads, and entries with the no-trace bit, skip only the extraction. The callback
    // still gets them, with the processed trace as the caller passed it in.
    if (Thread::CurrentThreadIsMainThread() && (mode & kLogModeNoStackTrace) == 0)
        ExtractManagedStackTrace(processedStackTrace, stackTrace, file, line, mode);
    ScriptingForwardToLogCallback(message, processedStackTrace, mode);
}
