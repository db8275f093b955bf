// Application's log callback: with a script-side handler set, every log entry of a thread attached to the
// runtime reaches it with its text, cleaned trace and kind, on the thread that logged.
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "ScriptFixtures.gen.h"
#include "VornaEngine.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/GeneratedCode.h"
#include "tests/Runtime/Mono/Bridge/ScriptLogHookFixture.h"
#include "tests/support/LoggedErrors.h"

namespace
{

using LogHandler = VornaEngine_Application_LogHandler_t;

// Hashes the current thread's id into the signed 64-bit form of the script side's
// s_ReceivedThread, so the two can be compared directly. Both sides must derive the key the same
// way, or the comparisons on the logging thread fail.
int64_t ThreadKey() { return static_cast<int64_t>(std::hash<std::thread::id>{}(std::this_thread::get_id())); }

// The handler and the record live in static fields of managed classes, not in the fixture, so
// SetUp empties the record and TearDown drops the handler. A handler left set would go on
// receiving entries after its own test body.
class LogCallbackTest : public ScriptLogHookTest
{
protected:
    void SetUp() override
    {
        // The base goes first because Clear writes to managed statics, which need the fixture's
        // runtime to be up.
        ScriptLogHookTest::SetUp();
        Clear();
    }
    void TearDown() override
    {
        // Dropped before the base tears down, so that anything logged during teardown no longer
        // reaches script code.
        Statics_VornaEngine_Application()->logHandler = nullptr;
        ScriptLogHookTest::TearDown();
    }

    // Builds the delegate from a method's metadata token, with a null target because the handler
    // methods are static. The token picks the method, so another handler needs just another token.
    static LogHandler*
    NewHandler(uint32_t token = zentu::gen::kToken_Scripts_Logger_Receive_String_String_VornaEngine_LogMessageType)
    {
        return New_VornaEngine_Application_LogHandler_Object_IntPtr(
            nullptr, reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(token)));
    }
    // Resets the record but leaves logHandler alone, so a test can call it between entries while
    // its handler stays installed.
    static void Clear()
    {
        Statics_Scripts_Logger()->s_Received = nullptr;
        Statics_Scripts_Logger()->s_ReceivedThread = 0;
        Statics_Scripts_Logger()->s_Calls = 0;
    }
    // What the handler received since the last Clear.
    static std::string Received()
    {
        // A null string, as Clear leaves it, reads as empty. An empty result therefore means that
        // no text was recorded since then.
        zentu::vm::ManagedString* text = Statics_Scripts_Logger()->s_Received;
        return text ? zentu::utils::ZentuUtf16ToUtf8(text->chars, text->length) : std::string();
    }
};

TEST_F(LogCallbackTest, WithoutAHandlerEntriesGoNowhereElse)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("nobody listens");
    LogCapture log;
    LogMessage("nobody listens", 0, "a.cs", 1, LogModeError);
    // Say raises s_Calls itself when it logs, so the count below is 1 although no handler ran.
    RunLogger("Say", "still nobody");
    EXPECT_EQ(Statics_Scripts_Logger()->s_Calls, 1) << "only Say's own count";
    EXPECT_EQ(Received(), "");
    EXPECT_EQ(log.Lines().size(), 2u) << log.Text();
}

TEST_F(LogCallbackTest, TheHandlerGetsTheTextTheCleanedTraceAndTheKind)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("broken");
    ExpectLoggedError("engine error");
    ExpectLoggedError("engine assert");
    ExpectLoggedError("VornaException: no level");
    Statics_VornaEngine_Application()->logHandler = NewHandler();
    LogCapture log;
    // One entry to log and what the handler should record for it. The record has the form
    // kind|text|trace, and head covers it up to and including the second bar.
    struct Case
    {
        std::function<void()> log;
        std::string head;  // kind|text|
        const char* frame; // a frame line of the trace, or null
    };
    // The first four cases log from script code, so their trace must name the calling method. The
    // last four log from native code with a mode flag and have no frame to look for. Together they
    // fix the kinds: 0 error, 1 assert, 2 warning, 3 plain message, 4 exception.
    const Case cases[] = {
        {[] { RunLogger("Say", "hello"); }, "3|hello|", "Scripts.Logger:Say (String)\n"},
        {[] { RunLogger("Warn", "careful"); }, "2|careful|", "Scripts.Logger:Warn (String)\n"},
        {[] { RunLogger("Fail", "broken"); }, "0|broken|", "Scripts.Logger:Fail (String)\n"},
        {[] { RunLogger("Report", "no level"); }, "4|VornaException: no level|", "Scripts.Logger:Report (String)\n"},
        {[] { LogMessage("engine error", 0, "e.cs", 5, LogModeError); }, "0|engine error|", nullptr},
        {[] { LogMessage("engine assert", 0, "e.cs", 5, LogModeAssert); }, "1|engine assert|", nullptr},
        {[] { LogMessage("engine warning", 0, "e.cs", 5, LogModeWarning); }, "2|engine warning|", nullptr},
        {[] { LogMessage("engine info", 0, "e.cs", 5, LogModeInfo); }, "3|engine info|", nullptr},
    };
    for (const Case& c : cases)
    {
        // The handler appends to its record, so without this a case would still begin with the
        // head of the one before.
        Clear();
        c.log();
        const std::string received = Received();
        // rfind with start position 0 can match nowhere but at the front, which makes this a
        // prefix test.
        EXPECT_EQ(received.rfind(c.head, 0), 0u) << received;
        if (c.frame != nullptr)
        {
            EXPECT_NE(received.find(c.frame), std::string::npos) << received;
        }
        // The handler's record ends each call with a line feed of its own.
        ASSERT_GT(received.size(), c.head.size());
        const std::string trace = received.substr(c.head.size(), received.size() - c.head.size() - 1);
        EXPECT_EQ(trace.find("\n\n"), std::string::npos) << "the cleaned trace has no blank lines: " << trace;
        EXPECT_EQ(trace.find("[e.cs line 5]"), std::string::npos) << "nor the origin line: " << trace;
        // Equal keys show that the handler ran on the thread that logged and was not passed to
        // another one.
        EXPECT_EQ(Statics_Scripts_Logger()->s_ReceivedThread, ThreadKey());
    }
    EXPECT_EQ(log.Lines().size(), std::size(cases)) << "each entry is still printed once";
}

TEST_F(LogCallbackTest, EveryHandlerOfACombinedChainIsCalled)
{
    // Two separate delegates of the same method are combined, so the chain has two entries even
    // though both lead to Receive.
    auto* both = Call_System_Delegate_Combine_System_Delegate_System_Delegate(
        reinterpret_cast<System_Delegate_t*>(NewHandler()), reinterpret_cast<System_Delegate_t*>(NewHandler()));
    Statics_VornaEngine_Application()->logHandler = reinterpret_cast<LogHandler*>(both);
    LogCapture quiet;
    // Enters the managed callback directly instead of logging, so the two records can come from
    // nothing but the two handlers of the chain.
    Call_VornaEngine_Application_CallLogCallback_String_String_VornaEngine_LogMessageType(
        zentu::vm::ZentuStringNewFromCString("twice"), zentu::vm::ZentuStringNewFromCString("a trace"), 2);
    EXPECT_EQ(Received(), "2|twice|a trace\n2|twice|a trace\n");
    EXPECT_EQ(Statics_Scripts_Logger()->s_Calls, 2);
}

TEST_F(LogCallbackTest, WhatTheHandlerLogsItselfIsPrintedButNotHandedBackToIt)
{
    Statics_VornaEngine_Application()->logHandler =
        NewHandler(zentu::gen::kToken_Scripts_Logger_ReceiveAndLog_String_String_VornaEngine_LogMessageType);
    LogCapture log;
    LogMessage("first", 0, "a.cs", 1, LogModeWarning);
    EXPECT_EQ(Received(), "2|first|\n");
    // Were the handler's own entry handed back to it, the count would go beyond 2 and the record
    // would hold a second line.
    EXPECT_EQ(Statics_Scripts_Logger()->s_Calls, 2) << "one call of the handler, which counts twice";
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u) << log.Text();
    // The handler runs before the entry that triggered it is printed, so its echo comes out first
    // and "first" second.
    EXPECT_EQ(lines[0].text.rfind("echo: first\n", 0), 0u) << lines[0].text;
    EXPECT_EQ(lines[1].text, LogCapture::FormatEntry("first", "a.cs", 1));
}

TEST_F(LogCallbackTest, EntriesOfAnAttachedThreadReachTheHandlerOnThatThread)
{
    Statics_VornaEngine_Application()->logHandler = NewHandler();
    LogCapture log;
    int64_t worker = 0;
    std::thread attached(
        [&]
        {
            // Attaching comes before the log call, since that is what lets the entry reach managed
            // code. The detach has to happen on this same thread before it ends.
            zentu::vm::ManagedThread* thread = zentu::vm::ZentuApiThreadAttach(zentu::vm::ZentuApiDomainGet());
            worker = ThreadKey();
            LogMessage("from a worker", 0, "w.cs", 2, LogModeWarning);
            zentu::vm::ZentuApiThreadDetach(thread);
        });
    // After the join, worker and the managed record can be read here without a race.
    attached.join();
    EXPECT_EQ(Received(), "2|from a worker|\n") << "other threads log without a trace";
    EXPECT_EQ(Statics_Scripts_Logger()->s_ReceivedThread, worker);
    // Guards the check above: if both threads had the same key, it would prove nothing about where
    // the handler ran.
    EXPECT_NE(worker, ThreadKey());

    Clear();
    std::thread unattached([] { LogMessage("outside the runtime", 0, "w.cs", 3, LogModeWarning); });
    unattached.join();
    EXPECT_EQ(Received(), "") << "a thread the runtime does not know runs no managed code";
    // Both workers' entries are printed, the unattached one too. Being unknown to the runtime
    // costs it the handler, not the output.
    EXPECT_EQ(log.Lines().size(), 2u) << log.Text();
}

} // namespace
