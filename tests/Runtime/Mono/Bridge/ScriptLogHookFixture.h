// The fixture of the logging tests: the started runtime with a scripting manager whose common classes are
// looked up and the mono manager's log hook installed, and the calls of the fixture's Scripts.Logger.
#pragma once

#include "Runtime/Log/Log.h"
#include "Runtime/Mono/Bridge/ScriptingInvocation.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "Runtime/Mono/Bridge/ScriptingStackTrace.h"
#include "Runtime/Threads/Thread.h"
#include "tests/Runtime/Mono/runtime/StartedRuntime.h"
#include "tests/support/LogCapture.h"

class ScriptLogHookTest : public StartedScriptingRuntime
{
protected:
    void SetUp() override
    {
        StartedScriptingRuntime::SetUp();
        Thread::InitMainThreadID();
        LogCapture quiet;
        LookupCommonScriptingClasses(m_Manager.GetCommonClasses());
        SetLogRewriteHook(ExtractStackTraceLogHook);
    }
    void TearDown() override { SetLogRewriteHook(nullptr); }

    // Scripts.Logger's static method of that name with one text argument.
    static void RunLogger(const char* method, const char* text)
    {
        ScriptingInvocation invocation("", "Scripts", "Logger", method);
        invocation.arguments.AddString(text);
        invocation.InvokeChecked();
    }

    ScriptingManager m_Manager{VORNA_MEMLABEL(BaseObject), kCreateObjectDefault};
};
