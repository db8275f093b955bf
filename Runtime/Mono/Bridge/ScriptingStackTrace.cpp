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
    if (!projectFolderSet && classes && !classes->stackTraceUtility_SetProjectFolder.IsNull())
    {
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

void ExtractStackTraceLogHook(const char*, std::string& processedStackTrace, std::string& stackTrace, int,
                              std::string& file, int& line, uint32_t mode, int)
{
    if (!Thread::CurrentThreadIsMainThread() || ZentuApiThreadCurrent() == nullptr || (mode & kLogModeNoStackTrace))
        return;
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
    if (raw.empty())
        return;
    if ((mode & kLogModeNoFileLine) == 0)
    {
        char origin[1024];
        std::snprintf(origin, sizeof origin, "\n[%s line %d]", file.c_str(), line);
        raw += origin;
    }
    stackTrace = raw;
    ScriptingPostprocessStackTrace(raw, processedStackTrace);
}
