// The log-rewrite hook on the fixture's StackTraceUtility, whose ExtractStackTrace gives s_Trace.
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Runtime/Log/Log.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "Runtime/Mono/Bridge/ScriptingStackTrace.h"
#include "Runtime/Threads/Thread.h"
#include "VornaEngine.gen.h"
#include "libzentu/vm/Api.h"
#include "tests/Runtime/Mono/runtime/StartedRuntime.h"
#include "tests/support/LogCapture.h"

namespace
{

class ScriptingStackTraceTest : public StartedScriptingRuntime
{
protected:
    void SetUp() override
    {
        StartedScriptingRuntime::SetUp();
        Thread::InitMainThreadID();
        LogCapture quiet;
        LookupCommonScriptingClasses(m_Manager.GetCommonClasses());
        SetTrace("Scripts.Mover:Update ()");
        SetLogRewriteHook(ExtractStackTraceLogHook);
    }
    void TearDown() override { SetLogRewriteHook(nullptr); }
    static void SetTrace(const char* text)
    {
        Statics_VornaEngine_StackTraceUtility()->s_Trace = text ? zentu::vm::ZentuApiStringNew(text) : nullptr;
    }

    ScriptingManager m_Manager{VORNA_MEMLABEL(BaseObject), kCreateObjectDefault};
};

TEST_F(ScriptingStackTraceTest, MainThreadEntriesGetTheScriptTraceWithTheirOrigin)
{
    LogCapture log;
    LogMessage("hello", 0, "Assets/Mover.cs", 12, LogModeError);
    EXPECT_TRUE(log.Contains(
        "hello\nScripts.Mover:Update ()\n[Assets/Mover.cs line 12] \n(Filename: Assets/Mover.cs Line: 12)"))
        << log.Text();
    log.Clear();
    LogMessage("no origin", 0, "Assets/Mover.cs", 12, LogModeError | 0x4000);
    EXPECT_TRUE(log.Contains("no origin\nScripts.Mover:Update () \n")) << log.Text();
    log.Clear();
    LogMessage("no trace", 0, "Assets/Mover.cs", 12, LogModeError | 0x40000);
    EXPECT_FALSE(log.Contains("Scripts.Mover")) << log.Text();

    std::string processed;
    std::string raw;
    std::string file = "Assets/Mover.cs";
    int line = 3;
    ExtractStackTraceLogHook("direct", processed, raw, 0, file, line, 1, 0);
    EXPECT_EQ(raw, "Scripts.Mover:Update ()\n[Assets/Mover.cs line 3]");
    EXPECT_EQ(processed, "processed: Scripts.Mover:Update ()\n[Assets/Mover.cs line 3]");

    SetTrace("");
    log.Clear();
    LogMessage("empty trace", 0, "a.cs", 1, LogModeError);
    EXPECT_FALSE(log.Contains("[a.cs line 1]")) << log.Text();
}

TEST_F(ScriptingStackTraceTest, OtherThreadsGetNoTrace)
{
    LogCapture log;
    std::thread other([] { LogMessage("from a worker", 0, "w.cs", 2, LogModeError); });
    other.join();
    EXPECT_TRUE(log.Contains("from a worker\n \n(Filename: w.cs Line: 2)")) << log.Text();
    EXPECT_FALSE(log.Contains("Scripts.Mover"));
}

} // namespace
