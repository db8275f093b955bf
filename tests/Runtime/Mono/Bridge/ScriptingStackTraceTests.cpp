// The log-rewrite hook over the engine library's StackTraceUtility: entries logged while script code runs
// on the main thread get its trace, engine messages their origin; other threads and the no-trace mode none.
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/Runtime/Mono/Bridge/ScriptLogHookFixture.h"
#include "tests/Runtime/Mono/fixtures/DiagnosticsFixtures.h"
#include "tests/support/LoggedErrors.h"

namespace
{

class ScriptingStackTraceTest : public ScriptLogHookTest
{
protected:
    void TearDown() override
    {
        gLoggerNativeCallback = nullptr;
        ScriptLogHookTest::TearDown();
    }
    // Runs the callback inside the managed frame of Scripts.Logger.RunNative.
    static void InScript(void (*callback)())
    {
        gLoggerNativeCallback = callback;
        ScriptingInvocation("", "Scripts", "Logger", "RunNative").InvokeChecked();
        gLoggerNativeCallback = nullptr;
    }
};

TEST_F(ScriptingStackTraceTest, MainThreadEntriesGetTheScriptTraceWithTheirOrigin)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("no trace");
    LogCapture log;
    InScript([] { LogMessage("hello", 0, "Assets/Mover.cs", 12, LogModeError); });
    const std::string text = log.Text();
    EXPECT_EQ(text.rfind("hello\n", 0), 0u) << text;
    const size_t frame = text.find("Scripts.Logger:RunNative ()\n");
    const size_t origin = text.find("\n[Assets/Mover.cs line 12] \n(Filename: Assets/Mover.cs Line: 12)\n\n");
    ASSERT_NE(frame, std::string::npos) << text;
    ASSERT_NE(origin, std::string::npos) << text;
    EXPECT_LT(frame, origin) << "the origin follows the trace";

    log.Clear();
    InScript([] { LogMessage("no origin", 0, "Assets/Mover.cs", 12, LogModeError | LogModeNoSourceLine); });
    EXPECT_TRUE(log.Contains("Scripts.Logger:RunNative ()\n")) << log.Text();
    EXPECT_FALSE(log.Contains("[Assets/Mover.cs line 12]")) << log.Text();

    log.Clear();
    InScript([] { LogMessage("no trace", 0, "Assets/Mover.cs", 12, LogModeError | LogModeNoStackTrace); });
    EXPECT_EQ(log.Text(), LogCapture::FormatEntry("no trace", "Assets/Mover.cs", 12));
}

TEST_F(ScriptingStackTraceTest, TheHookGivesTheRawTraceAndItsCleanedForm)
{
    static std::string processed;
    static std::string raw;
    InScript(
        []
        {
            std::string file = "Assets/Mover.cs";
            int line = 3;
            ExtractStackTraceLogHook("direct", processed, raw, 0, file, line, LogModeError, 0);
        });
    EXPECT_NE(raw.find("Scripts.Logger:RunNative ()\n"), std::string::npos) << raw;
    const std::string origin = "\n[Assets/Mover.cs line 3]";
    ASSERT_GT(raw.size(), origin.size());
    EXPECT_EQ(raw.substr(raw.size() - origin.size()), origin) << raw;
    // Cleaning drops the origin line (a bracketed line) and keeps the frames, one per line.
    EXPECT_NE(processed.find("Scripts.Logger:RunNative ()\n"), std::string::npos) << processed;
    EXPECT_EQ(processed.find("[Assets/Mover.cs line 3]"), std::string::npos) << processed;
    EXPECT_EQ(processed.back(), '\n');
}

TEST_F(ScriptingStackTraceTest, OtherThreadsGetNoTrace)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("from a worker");
    LogCapture log;
    std::thread other([] { LogMessage("from a worker", 0, "w.cs", 2, LogModeError); });
    other.join();
    EXPECT_EQ(log.Text(), LogCapture::FormatEntry("from a worker", "w.cs", 2));
}

} // namespace
